/*
 * Decides when an enemy comes in, of which kind and at what height. Step counts down once a call;
 * when the count runs out it looks at a column ahead of the view, has ScanColumn list the rows
 * where ground enemies fit and Rebuild turn them into weighted ranges, then draws a number and
 * passes the matching kind to Spawn. The lists and ranges are kept until the column changes.
 */
#include "scene/endless_spawner.h"

#include "enemy/enemy.h"
#include "map/chip_type.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

constexpr std::array<int, EndlessSpawner::KIND_COUNT> BASE_WEIGHTS{{100, 25, 35, 50, 10}};
// Birds and bees come in this far right of the view's left edge, at a
// height drawn below this line.
constexpr int FLYER_X = 656;
constexpr int FLYER_TOP = 96;
constexpr int FLYER_SPREAD = 192;

// Solid enough to stand an enemy on.
bool Solid(int type) { return type == WALL || type == WALL_T; }

}  // namespace

void EndlessSpawner::Start(int level) {
  // The same values as Step's formula at level 1, written as the run's
  // first set-up has them.
  minInterval = 50 + (30 - 30 * level) / 99;
  // At level 1 both divisions give 0, so the limits are 50 and 100 and the first wait lies between
  // them.
  maxInterval = 100 + (70 - 70 * level) / 99;
  countdown = minInterval + platform::GetRandom(maxInterval - minInterval);
  firstSpawn = rescan = true;
  weights = BASE_WEIGHTS;
  available = {{true, false, false, false, true}};
  for (auto& list : candidates) list.clear();
  lastKind = -1;
}

void EndlessSpawner::ScanColumn(Map& map, int col) {
  for (auto& list : candidates) list.clear();
  const int top = scrollY / CHIP_SIZE;
  for (int r = top; r < top + SCAN_ROWS; ++r) {
    const int t0 = map.ChipTypeAt(col, r), t1 = map.ChipTypeAt(col, r + 1), t2 = map.ChipTypeAt(col, r + 2);
    // The walker needs two free rows and its list holds the upper one, which is why Spawn adds 1:
    // free rows 8 and 9 over solid row 10 put it at row 9.
    if (t0 == SPACE && t1 == SPACE && Solid(t2)) candidates[0].push_back(r);
    if ((t0 == SPACE || t0 == WALL_T) && Solid(t1)) {
      candidates[1].push_back(r);
      candidates[2].push_back(r);
    }
  }
}

void EndlessSpawner::Rebuild(int level) {
  for (int k = WALKER; k <= SPIDER; ++k) available[static_cast<size_t>(k)] = !candidates[static_cast<size_t>(k - 1)].empty();
  weights[WALKER] = level < WALKER_LEVEL ? 0 : WALKER_WEIGHT;
  int low = 0;
  for (int k = 0; k < KIND_COUNT; ++k) {
    const auto i = static_cast<size_t>(k);
    const int weight = available[i] ? weights[i] : 0;
    // A kind without a place gets an empty range that no number can hit. With only the first and
    // last kinds available the ranges are 0 to 99 and 100 to 109, and total is 109, the highest
    // number to draw.
    ranges[i] = {low, low + weight};
    low += weight;
  }
  total = low - 1;
}

void EndlessSpawner::Step(int level, Map& map) {
  minInterval = MinInterval(level);
  maxInterval = MaxInterval(level);
  if (--countdown > 0) return;
  countdown = minInterval + platform::GetRandom(maxInterval - minInterval);
  const int col = scrollX / CHIP_SIZE + COLUMN_AHEAD;
  if (firstSpawn || col != column) {
    firstSpawn = false;
    column = col;
    rescan = true;
  }
  if (rescan) {
    rescan = false;
    ScanColumn(map, column);
    // The level reaches the walker's weight only here, so a level gained takes effect on the
    // weights with the next new column.
    Rebuild(level);
  }
  const int r = platform::GetRandom(total);
  for (int k = 0; k < KIND_COUNT; ++k)
    if (r >= ranges[static_cast<size_t>(k)].first && r < ranges[static_cast<size_t>(k)].second) {
      Spawn(static_cast<Kind>(k));
      return;
    }
}

void EndlessSpawner::Spawn(Kind kind) {
  lastKind = kind;
  // The list is not empty here, since Rebuild gives a kind with no rows a weight of 0.
  auto pickRow = [](const std::vector<int>& rows) {
    return rows[static_cast<size_t>(platform::GetRandom(static_cast<int>(rows.size()) - 1))];
  };
  const float x = static_cast<float>(CHIP_SIZE * column);
  switch (kind) {
    case BIRD:
    case BEE: {
      const float fx = static_cast<float>(scrollX + FLYER_X);
      const float fy = static_cast<float>(scrollY + FLYER_TOP + platform::GetRandom(FLYER_SPREAD));
      new Enemy(PRIORITY_ENEMY, kind == BIRD ? KIND_BIRD : KIND_BEE, fx, fy);
      break;
    }
    case WALKER: new Enemy(MARKER_WALKER, x, static_cast<float>(CHIP_SIZE * (pickRow(candidates[0]) + 1))); break;
    case BEAST_SMALL: new Enemy(MARKER_BEAST_SMALL, x, static_cast<float>(CHIP_SIZE * pickRow(candidates[1]))); break;
    case SPIDER: new Enemy(MARKER_SPIDER, x, static_cast<float>(CHIP_SIZE * pickRow(candidates[2]))); break;
    default: break;
  }
}
