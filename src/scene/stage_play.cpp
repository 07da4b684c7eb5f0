/*
 * Gathers the steps a play frame is built from, each working on the map, the player or the global
 * registries. The functions keep no state of their own, so the calling scene decides their order.
 */
#include "scene/stage_play.h"

#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "enemy/item.h"
#include "map/map.h"
#include "player/attack.h"
#include "player/player.h"
#include "scene/interface.h"
#include "script/lua_api.h"
#include "shell/game_state.h"
#include "shell/transition.h"

void PlaceCamera(Map& map) {
  auto [x, y] = map.ComputeCamera(playerPos.first, playerPos.second);
  scrollX = static_cast<int>(x);
  scrollY = static_cast<int>(y);
}

// The pointers are taken by reference so that the caller's copies become null too. Only the fade
// is checked; the player, the HUD and the map must exist.
void KillStageSprites(Transition*& fade, Player*& player, Interface*& hud, Map*& map) {
  if (fade) fade->Kill();
  fade = nullptr;
  player->Kill();
  player = nullptr;
  hud->Kill();
  hud = nullptr;
  map->Kill();
  map = nullptr;
}

void MoveEnemiesAndAttacks(Map& map) {
  // Enemies made during the walk join the end of the list and move at once.
  for (Enemy* enemy : enemyList)
    if (enemy->alive) enemy->Move(map);
  StepAttacks(map);
}

void SpawnFromMarkers(Map& map, std::pair<float, float> cameraStep) {
  map.SpawnAtEdges(cameraStep.first, cameraStep.second);
  map.CreateEndlessSpawnEnemy();
  map.RestoreMarkers();
}

// With no life left the player's attacks stop striking, but the item pass still runs.
bool RunCollisionPasses(Player& player) {
  if (player.life >= 1) StrikeEnemies();
  if (stageState == 0 && !bossDying) HurtPlayerOnContact(player);
  return TakeItem(player);
}

void KillRegistries() {
  attackList.KillAll();
  effectList.KillAll();
  enemyList.KillAll();
  itemList.KillAll();
}

// Does nothing without an event script. lua_setglobal pops the pushed value, so the Lua stack
// stays level.
void SetEventFlag(Map& map, const char* name, bool value) {
  if (!map.eventLua) return;
  lua_pushboolean(map.eventLua, value ? 1 : 0);
  lua_setglobal(map.eventLua, name);
}

void ClearEventFlags(Map& map) {
  SetEventFlag(map, "beeflag", false);
  SetEventFlag(map, "birdflag", false);
}
