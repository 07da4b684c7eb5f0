/*
 * Runs a caster through five timed phases, with counter measuring the frames inside the current
 * one. Move advances the phase, and EnterPhase then does the work due at its start, such as
 * choosing a new spot or changing the hit box. Collect and IsFreeSpot supply the spots that
 * MoveToNewSpot draws from. CellIndex gives the picture to both Update and the death effect.
 */
#include "enemy/warp.h"

#include <vector>

#include "enemy/enemy_death.h"
#include "enemy/warp_attack.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

constexpr float HIDDEN = 1000.0f;  // a hidden box lies far from everything
constexpr float SHOT_SPEEDS[] = {3.0f, 1.5f, 4.5f};
constexpr int VIEW_ROWS = 14;

struct Cell {
  int col, row;
};

// A spot the warp's picture fits: two free cells (open air or a one-way
// floor) over solid ground, a one-way floor or the map's edge.
bool IsFreeSpot(Map& map, int col, int row) {
  // A value of -1 stands for a cell outside the map: it is refused for the body but accepted as
  // ground.
  auto value = [&](int r) { return map.data->GetValue(2, static_cast<uint32_t>(col), static_cast<uint32_t>(r)); };
  auto open = [&](int v) { return v != -1 && (map.ChipTypeOf(v) == SPACE || map.ChipTypeOf(v) == WALL_T); };
  const int ground = value(row + 2);
  return open(value(row)) && open(value(row + 1)) &&
         (ground == -1 || map.ChipTypeOf(ground) == WALL || map.ChipTypeOf(ground) == WALL_T);
}

// Both column bounds are inclusive, and spots gathered by earlier calls are kept.
void Collect(Map& map, int fromCol, int toCol, int topRow, std::vector<Cell>& spots) {
  for (int col = fromCol; col <= toCol; ++col)
    for (int row = topRow; row <= topRow + VIEW_ROWS - 1; ++row)
      if (IsFreeSpot(map, col, row)) spots.push_back({col, row});
}

}  // namespace

Warp::Warp(float x, float y) : Enemy(PRIORITY_ENEMY, KIND_LIZARD, x, y) {
  life = 3;
  SetBox(-12.0f, -24.0f, 12.0f, 24.0f);
  RememberMarker(MARKER_WARP, y);
}

Warp::~Warp() {
  // Deleted with life left, it vanishes without a death effect.
  if (life > 0) return;
  const int i = CellIndex();
  new EnemyDeath(kind, SheetCellAt(SHEET_ENEMY_02, 32 * i, 128, 32, 64),
                 SheetCellAt(SHEET_ENEMY_02_DAMAGED, 32 * i, 128, 32, 64), x, y, !facingRight);
}

int Warp::Move(Map& map) {
  AdvanceFlash();
  // It comes and goes anywhere in view; only endless mode clears one left
  // behind for good.
  if (LeftBehindForGood(x)) {
    Kill();
    return 1;
  }
  const int last = PHASE_FRAMES[phase] - 1;
  // The old count is compared, so a 30-frame phase ends on the call that finds 29.
  if (counter++ == last) {
    counter = 0;
    if (phase == CAST) {
      // The phase being left is CAST, so the shots go out as the vanishing starts. All three share
      // a direction and differ in sideways speed, which spreads where they land.
      for (float speed : SHOT_SPEEDS) new WarpAttack(facingRight ? speed : -speed, x, y);
      PlaySoundEffect(SE_WARP);
    }
    phase = (phase + 1) % 5;
  }
  // The increment above leaves counter at 1 or more within a phase, so 0 means a phase has just
  // begun.
  if (counter == 0) EnterPhase(map);
  return 0;
}

void Warp::EnterPhase(Map& map) {
  switch (phase) {
    case APPEAR:
      MoveToNewSpot(map);
      SetBox(HIDDEN, HIDDEN, HIDDEN, HIDDEN);
      break;
    case CAST:
      PlaySoundEffect(SE_WARP_TRANSFORM);
      [[fallthrough]];
    case FLOAT:
      SetBox(-12.0f, -24.0f, 12.0f, 24.0f);
      break;
    default:
      SetBox(HIDDEN, HIDDEN, HIDDEN, HIDDEN);
      break;
  }
}

void Warp::MoveToNewSpot(Map& map) {
  const auto [px, py] = playerPos;
  const int pc = PixelToCell(px), r0 = scrollY / CHIP_SIZE, c0 = scrollX / CHIP_SIZE;
  std::vector<Cell> spots;
  // Columns 4 to 8 away from the player are tried: at column 20 facing right, ahead is 24 to 28
  // and behind is 12 to 16.
  const int aheadFrom = playerFacingRight ? pc + 4 : pc - 8, behindFrom = playerFacingRight ? pc - 8 : pc + 4;
  Collect(map, aheadFrom, aheadFrom + 4, r0, spots);
  if (spots.empty()) {
    Collect(map, behindFrom, behindFrom + 4, r0, spots);
    // The rest of the view joins the list when nothing ahead is free, but columns within 3 of the
    // player stay excluded.
    if (pc - 9 >= c0) Collect(map, c0, pc - 9, r0, spots);
    if (c0 + 20 >= pc + 9) Collect(map, pc + 9, c0 + 20, r0, spots);
  }
  Cell spot;
  if (!spots.empty()) {
    // Any of them, each as likely.
    spot = spots[static_cast<size_t>(platform::GetRandom(static_cast<int>(spots.size()) - 1))];
  } else {
    // Nowhere free in view: beside the player in its row, wall or not.
    const bool right = platform::GetRandom(1) == 1;
    // The inclusive bound makes k 0 to 4, the same distance of 4 to 8 columns as above.
    const int k = platform::GetRandom(4);
    spot = {right ? pc + 4 + k : pc - 4 - k, PixelToCell(py)};
  }
  // The position is the middle of a picture two cells high: with 32-pixel cells, column 10 and row
  // 5 give (336, 192), covering rows 5 and 6.
  x = static_cast<float>(CHIP_SIZE * spot.col + 16);
  y = static_cast<float>(CHIP_SIZE * (spot.row + 1));
  facingRight = x < px;
}

int Warp::CellIndex() const {
  switch (phase) {
    case APPEAR: return counter < 15 ? 3 : 2;
    // The two floating pictures swap every 36 frames, since 36 * 5 / 180 is 1.
    case FLOAT: return (counter * 5 / 180) % 2;
    case CAST: return counter < 15 ? 2 : 3;
    default: return 0;
  }
}

int Warp::Update() {
  if (phase == ABSENT) return 0;
  platform::SetDrawBrightness(254, flash ? 0 : 254, flash ? 0 : 254);
  if (phase == VANISH)
    DrawTopLeft(SheetCellAt(SHEET_ITEM, 32 * (counter * 6 / 45), 32, 32, 64), 16.0f, 32.0f, false);
  else
    DrawCentred(SHEET_ENEMY_02, 32 * CellIndex(), 128, 32, 64, !facingRight);
  platform::SetDrawBrightness(254, 254, 254);
  return 0;
}
