// The object layer (layer 4): spawning the enemies and items its markers
// stand for as the camera reveals them, putting markers back when their
// objects are gone, and the searches for entrances and the boss goal.
//
// A marker is on the map, consumed (255 while its object lives, or for good
// when the object does not hand it back) or waiting in `spawned` for its
// cell to be far enough from the view to reappear unseen.
#include <cstdint>

#include "enemy/enemy.h"
#include "enemy/item.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "shell/game_state.h"

namespace {

int nextGeneration = 0;

constexpr int VIEW_COLUMNS = 20;  // the view shows columns c .. c + 20 ...
constexpr int VIEW_ROWS = 15;     // ... and rows r .. r + 15
// A waiting marker comes back once its cell lies this far outside the view.
constexpr int RESTORE_LEFT = -192, RESTORE_RIGHT = 832, RESTORE_ABOVE = -272, RESTORE_BELOW = 752;

bool IsBuiltInEnemy(int value) {
  switch (value) {
    case MARKER_BEAST_SMALL:
    case MARKER_SPIDER:
    case MARKER_LOBBER:
    case MARKER_BIRD:
    case MARKER_BEE:
    case MARKER_WALKER:
    case MARKER_GUNNER:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Map::NewGeneration() { generation = ++nextGeneration; }

int Map::MarkerAt(int col, int row) {
  // Negative cells count as huge unsigned ones and so lie outside.
  return data->GetValue(4, static_cast<uint32_t>(col), static_cast<uint32_t>(row));
}

bool Map::FindMarker(int value, int& col, int& row) {
  const int width = data->GetWidth(), height = data->GetHeight();
  for (int c = 0; c < width; ++c)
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
  const bool enemy = IsBuiltInEnemy(value);
  // Markers of enemies with classes of their own wait on the map until
  // those classes join the game.
  if (!enemy && value != MARKER_EXTRA_LIFE) return;
  data->SetValue(4, static_cast<uint32_t>(col), static_cast<uint32_t>(row), MARKER_NONE);
  const float x = static_cast<float>(CHIP_SIZE * col), y = static_cast<float>(CHIP_SIZE * row);
  if (enemy)
    new Enemy(value, x, y);
  else
    new Item(Item::EXTRA_LIFE, x, y);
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
