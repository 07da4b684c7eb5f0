/*
 * Gives a map's event script its host functions. RegisterEventBindings installs each one as a
 * closure carrying the map pointer, which MapOf reads back during a call. Enemies a script makes
 * count towards the same limit as those of LuaEnemy::Make.
 */
#include "script/event_bindings.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "enemy/enemy.h"
#include "map/map.h"
#include "map/map_data_endless.h"
#include "script/lua_api.h"
#include "script/lua_enemy.h"
#include "script/lua_host.h"
#include "shell/game_state.h"

namespace {

struct TypeName {
  const char* name;
  int kind;
};
constexpr TypeName TYPES[] = {
    {"ENEMY_TYPE_BEAST_SMALL", KIND_BEAST_SMALL},
    {"ENEMY_TYPE_SPIDER", KIND_SPIDER},
    {"ENEMY_TYPE_BIRD", KIND_BIRD},
    {"ENEMY_TYPE_BEE", KIND_BEE},
};

// Valid only inside a closure made by RegisterEventBindings. Lua holds the bare pointer and does
// not own it, so the map must outlive any call.
Map* MapOf(lua_State* state) { return static_cast<Map*>(lua_touserdata(state, lua_upvalueindex(1))); }

int MakeEnemy(lua_State* state) {
  const char* type = lua_tostring(state, 1);
  // Missing or non-numeric coordinates read as 0.
  const double x = lua_tonumber(state, 2), y = lua_tonumber(state, 3);
  // A script must not make enemies out of reach or without end.
  if (!type || !std::isfinite(x) || !std::isfinite(y) || enemyList.size() >= LuaEnemy::MAX_ENEMIES) return 0;
  for (const TypeName& t : TYPES)
    if (std::strcmp(type, t.name) == 0) new Enemy(PRIORITY_ENEMY, t.kind, static_cast<float>(x), static_cast<float>(y));
  return 0;
}


int GetChipCollisionType(lua_State* state) {
  Map& map = *MapOf(state);
  const int col = ReadTruncatedInt(state, 1), row = ReadTruncatedInt(state, 2);
  int type = WALL;
  // Tested as signed numbers, before the casts below would turn a negative cell into a huge one.
  bool inside = col >= 0 && row >= 0 && col < map.data->GetWidth() && row < map.data->GetHeight();
  // On the endless road a look far ahead would build a block before its
  // time and break the chain of pieces: beyond the next block is wall.
  if (auto* endless = dynamic_cast<MapDataEndless*>(map.data.get()))
    inside = inside && static_cast<uint32_t>(col) / MapDataEndless::BLOCK_COLUMNS <= endless->lastBlock + 1;
  if (inside) {
    // An empty cell (-1), like a chip without a type, leaves the answer at WALL.
    const int value = map.data->GetValue(2, static_cast<uint32_t>(col), static_cast<uint32_t>(row));
    const int chipType = value == -1 ? -1 : map.GetChipType(value, map.frame);
    if (chipType != -1) type = chipType;
  }
  lua_pushinteger(state, type);
  return 1;
}


}  // namespace

void RegisterEventBindings(lua_State* state, Map* map) {
  if (!state) return;
  const luaL_Reg functions[] = {
      {"Enemy", MakeEnemy},
      {"GetOrigin", GetOrigin},
      {"GetChipCollisionType", GetChipCollisionType},
      {"GetPlayerPos", GetPlayerPos},
  };
  for (const luaL_Reg& f : functions) {
    // The closure call pops this pointer and lua_setglobal pops the closure, so each round leaves
    // the stack as it was.
    lua_pushlightuserdata(state, map);
    lua_pushcclosure(state, f.func, 1);
    lua_setglobal(state, f.name);
  }
}
