// Endless mode (scene 7): a run to the right through the endless map
// (map_data_endless.h) while enemies come from the right edge ever faster.
// The score is the distance from the start; the best one is kept in
// endless_record.txt (endless_record.h). There are no lives: falling off
// the bottom of the screen costs a life point and puts the player back on
// the last safe point (marker 113) reached; losing the last point ends the
// run in the game over screen with the best and the last distance.
//
// A run: the fade-in, READY for 100 frames (the player hidden and still,
// no spawns), then play. The camera follows the player right past the
// screen's middle and lets it go back at most a screen behind the farthest
// view, and never vertically. Every new 704-pixel section raises the level
// by 2, up to 100.
#pragma once

#include <utility>

#include "input/input.h"
#include "scene/endless_spawner.h"

class Interface;
class Map;
class Player;
class Transition;

class EndlessMode {
 public:
  static constexpr int READY_FRAMES = 100;
  static constexpr int SECTION_WIDTH = 704;  // 22 columns, one piece
  static constexpr int LEVEL_STEP = 2;       // per new section
  static constexpr int MAX_LEVEL = 100;
  static constexpr int SCROLL_Y = 160;       // the view's only height
  static constexpr int FOLLOW_RIGHT = 320;   // the camera follows right past this screen x ...
  static constexpr int FOLLOW_LEFT = 213;    // ... and left past this one
  static constexpr int BACK_LIMIT = 640;     // how far behind its farthest scroll the camera may go
  static constexpr int LEFT_LIMIT_MIN = 9;
  static constexpr int CLOCK = 60000;        // the clock plays no part here

  explicit EndlessMode(Input& input);
  EndlessMode(const EndlessMode&) = delete;
  EndlessMode& operator=(const EndlessMode&) = delete;
  ~EndlessMode();

  // The scene: 1 when the window closes or Escape is down, 2 when given up
  // from the pause, 5 when the run is over.
  int Run();

  bool ready = true;
  int readyCounter = 0;
  int startX = 0;
  unsigned runDistance = 0;
  unsigned bestDistance = 0;
  std::pair<float, float> safePoint{0.0f, 0.0f};
  int leftLimit = 0;
  int level = 1;
  int section = 0;
  std::pair<float, float> cameraStep{0.0f, 0.0f};
  bool cameraFrozen = false;
  EndlessSpawner spawner;
  Player* player = nullptr;
  Interface* hud = nullptr;
  Map* map = nullptr;
  Transition* fade = nullptr;

 private:
  void Enter();
  void CountReady();
  void UpdateSafePoint();
  void ScanMarkers();
  void MoveCamera();
  void CheckFallOut();
  void MeasureDistance();
  void RaiseLevel();
  void EndRun();
  void KillAll();

  Input& input_;
};

// Asks for endless mode's map pictures and music ahead, so that the frames
// of the title's fade-out into it decode them (with the figures and sounds
// still deferred) and the run opens without a stall.
void PrepareEndless();

// Runs endless mode; the scene function of scene 7.
int EndlessScene(Input& input);

// The endless run going on now, or null (the trace shows its numbers).
extern const EndlessMode* runningEndless;
