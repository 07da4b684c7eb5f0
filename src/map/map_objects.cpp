// The object layer (layer 4): spawning the enemies and items its markers
// stand for as the camera reveals them, putting markers back when their
// objects are gone, and the searches for entrances and the boss goal.
//
// A marker is on the map, consumed (255 while its object lives, or for good
// when the object does not hand it back) or waiting in `spawned` for its
// cell to be far enough from the view to reappear unseen.
#include <cstdint>

#include "enemy/beast_green.h"
#include "enemy/enemy.h"
#include "enemy/item.h"
#include "enemy/lizard.h"
#include "enemy/needle.h"
#include "enemy/scythe_white.h"
#include "enemy/spider_red.h"
#include "enemy/warp.h"
#include "enemy/wisp.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "script/lua_enemy.h"
#include "shell/game_state.h"

namespace {

int nextGeneration = 0;

constexpr int VIEW_COLUMNS = 20;  // the view shows columns c .. c + 20 ...
constexpr int VIEW_ROWS = 15;     // ... and rows r .. r + 15
// A waiting marker comes back once its cell lies this far outside the view.
constexpr int RESTORE_LEFT = -192, RESTORE_RIGHT = 832, RESTORE_ABOVE = -272, RESTORE_BELOW = 752;

}  // namespace

void Map::NewGeneration() { generation = ++nextGeneration; }

int Map::MarkerAt(int col, int row) {
  // Negative cells count as huge unsigned ones and so lie outside.
  return data->GetValue(4, static_cast<uint32_t>(col), static_cast<uint32_t>(row));
}

bool Map::FindMarker(int value, int& col, int& row) {
  // The endless map searches only the blocks it holds: walking all 65535
  // columns would build block after block.
  const auto [first, end] = data->HeldColumns();
  const int height = data->GetHeight();
  for (int c = first; c < end; ++c)
    for (int r = 0; r < height; ++r)
      if (MarkerAt(c, r) == value) {
        col = c;
        row = r;
        return true;
      }
  return false;
}

void Map::SpawnAt(int col, int row) {
  const int value = MarkerAt(col, row);
  const float x = static_cast<float>(CHIP_SIZE * col), y = static_cast<float>(CHIP_SIZE * row);
  const float half = CHIP_SIZE / 2;
  // Used up before its object is made, so it cannot spawn twice.
  auto useUp = [&] { data->SetValue(4, static_cast<uint32_t>(col), static_cast<uint32_t>(row), MARKER_NONE); };
  switch (value) {
    case MARKER_BEAST_SMALL:
    case MARKER_SPIDER:
    case MARKER_LOBBER:
    case MARKER_BIRD:
    case MARKER_BEE:
    case MARKER_WALKER:
    case MARKER_GUNNER: useUp(); new Enemy(value, x, y); break;  // the built-in kinds place themselves
    case MARKER_EXTRA_LIFE: useUp(); new Item(Item::EXTRA_LIFE, x, y); break;
    case MARKER_BEAST_GREEN: useUp(); new BeastGreen(x, y); break;
    case MARKER_WARP: useUp(); new Warp(x + half, y); break;
    case MARKER_LIZARD: useUp(); new Lizard(x + half, y + half); break;
    case MARKER_SPIDER_RED: useUp(); new SpiderRed(x + half, y + half); break;
    case MARKER_SCYTHE_WHITE: useUp(); new ScytheWhite(x + half, y + half); break;
    case MARKER_WISP: useUp(); new Wisp(x + half, y + half); break;
    case MARKER_NEEDLE: useUp(); new Needle(x + half, y + CHIP_SIZE); break;
    case MARKER_GREEN_BEE: useUp(); LuaEnemy::Make("GreenBee", col, row, value, x + half, y + half); break;
    default: break;  // not an object's marker: it stays
  }
}

void Map::SpawnAtEdges(float dx, float dy) {
  const int c = scrollX / CHIP_SIZE, r = scrollY / CHIP_SIZE;
  if (dy < 0)
    for (int i = 0; i <= VIEW_COLUMNS; ++i) SpawnAt(c + i, r);
  if (dy > 0)
    for (int i = 0; i <= VIEW_COLUMNS; ++i) SpawnAt(c + i, r + VIEW_ROWS);
  // The side columns leave out the corners, which the rows scan.
  if (dx < 0)
    for (int i = 1; i < VIEW_ROWS; ++i) SpawnAt(c, r + i);
  if (dx > 0)
    for (int i = 1; i < VIEW_ROWS; ++i) SpawnAt(c + VIEW_COLUMNS, r + i);
}

void Map::AddSpawnRecord(int col, int row, int value, int fromGeneration) {
  if (fromGeneration != generation) return;
  spawned.push_back({col, row, value});
}

void Map::RestoreMarkers() {
  for (auto it = spawned.begin(); it != spawned.end();) {
    const int sx = CHIP_SIZE * it->col - scrollX, sy = CHIP_SIZE * it->row - scrollY;
    if (sx < RESTORE_LEFT || sx > RESTORE_RIGHT || sy < RESTORE_ABOVE || sy > RESTORE_BELOW) {
      data->SetValue(4, static_cast<uint32_t>(it->col), static_cast<uint32_t>(it->row), it->value);
      it = spawned.erase(it);
    } else {
      ++it;
    }
  }
}

std::pair<float, float> Map::BottomOfRun(int value) {
  int col = 0, row = 0;
  if (!FindMarker(value, col, row)) return {0.0f, 0.0f};
  while (MarkerAt(col, row + 1) == value) ++row;
  return {static_cast<float>(CHIP_SIZE * col + 16), static_cast<float>(CHIP_SIZE * row) - 0.1f};
}

std::pair<float, float> Map::FindEntrance(int index) {
  if (index >= 0 && index <= 2) return BottomOfRun(MARKER_ENTRANCE_0 + index);
  if (index >= 3 && index <= 7) return BottomOfRun(MARKER_ENTRANCE_3 + index - 3);
  return {0.0f, 0.0f};
}

std::pair<float, float> Map::FindGoal() { return BottomOfRun(MARKER_BOSS_GOAL); }
