// The frame steps story and endless play share: moving the enemies and the
// thrown attacks, the map's spawning and events, the hit passes, and the
// clean-ups at the end of a stage or a run.
#pragma once

#include <utility>

#include "map/map.h"

class Interface;
class Player;
class Transition;

// Puts the view where the map's camera rules want it for the player.
void PlaceCamera(Map& map);
// Moves every enemy, then steps every attack in flight.
void MoveEnemiesAndAttacks(Map& map);
// The edge spawning for the camera's last movement, the event script's
// frame and the marker restore.
void SpawnFromMarkers(Map& map, std::pair<float, float> cameraStep);
// The hit passes: torches against enemies, enemies against the player
// (not once the boss is beaten), then the player against items. True when
// an extra life was picked up.
bool RunCollisionPasses(Player& player);
// Kills the sprites a story stage or an endless run owns (the fade may be
// null) and clears the pointers.
void KillStageSprites(Transition*& fade, Player*& player, Interface*& hud, Map*& map);
// Kills every attack, effect, enemy and item.
void KillRegistries();
// Sets one of the event script's flags ("beeflag", "birdflag").
void SetEventFlag(Map& map, const char* name, bool value);
void ClearEventFlags(Map& map);
// The cells around the player the scenes read markers from: two columns
// either side of its feet and three rows from a cell above to a cell below.
// visit(value, col, row) returns true to stop the scan.
template <typename Visit>
void ScanMarkersAround(Map& map, std::pair<float, float> position, Visit visit) {
  auto [x, y] = position;
  int firstCol = static_cast<int>((x - 16) / CHIP_SIZE), lastCol = static_cast<int>((x + 16) / CHIP_SIZE);
  int firstRow = static_cast<int>((y - 32) / CHIP_SIZE), lastRow = static_cast<int>((y + 32) / CHIP_SIZE);
  for (int col = firstCol; col <= lastCol; ++col)
    for (int row = firstRow; row <= lastRow; ++row)
      if (visit(map.MarkerAt(col, row), col, row)) return;
}
