// Endless mode's spawner: an enemy from just beyond the right edge of the
// screen every so many frames, the interval shortening as the level rises
// from 1 to 100. Five kinds are drawn by weight: a bird or a bee across the
// top of the view, or a walker, a small beast or a spider standing in the
// column just past the screen, where the terrain has room for one.
#pragma once

#include <array>
#include <utility>
#include <vector>

class Map;

class EndlessSpawner {
 public:
  enum Kind { BIRD = 0, WALKER = 1, BEAST_SMALL = 2, SPIDER = 3, BEE = 4, KIND_COUNT = 5 };
  static constexpr int WALKER_LEVEL = 10;  // walkers come from this level on
  static constexpr int WALKER_WEIGHT = 25;
  static constexpr int SCAN_ROWS = 15;     // the rows of the view
  static constexpr int COLUMN_AHEAD = 21;  // the spawn column, counted from the view's left column

  // Frames between spawns at a level: 50-100 at level 1, 20-30 at level 100.
  static int MinInterval(int level) { return 50 - 30 * (level - 1) / 99; }
  static int MaxInterval(int level) { return 100 - 70 * (level - 1) / 99; }

  // A run's start: the first countdown, and only the kinds that need no
  // ground (the column is scanned at the first spawn).
  void Start(int level);
  // One frame: counts down and spawns when the countdown runs out.
  void Step(int level, Map& map);
  // The candidate scan of a column: rows where a walker (list 0), a small
  // beast (1) or a spider (2) fits, over the view's rows.
  void ScanColumn(Map& map, int col);

  int minInterval = 0;
  int maxInterval = 0;
  int countdown = 0;
  int column = 0;
  bool rescan = true;
  bool firstSpawn = true;
  std::array<int, KIND_COUNT> weights{{100, 0, 35, 50, 10}};
  std::array<std::vector<int>, 3> candidates;
  std::array<bool, KIND_COUNT> available{{true, false, false, false, true}};
  std::array<std::pair<int, int>, KIND_COUNT> ranges{};  // [low, high) of the weight draw
  int total = 0;  // the sum of the available weights - 1
  int lastKind = -1;  // the kind of the last spawn, -1 before the first

 private:
  void Rebuild(int level);
  void Spawn(Kind kind);
};
