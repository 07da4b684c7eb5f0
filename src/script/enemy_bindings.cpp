#include "script/enemy_bindings.h"

#include <cmath>
#include <iostream>
#include <set>
#include <string>

#include "platform/platform.h"
#include "script/lua_api.h"
#include "script/lua_enemy.h"
#include "script/lua_host.h"
#include "script/safe_libraries.h"
#include "shell/game_state.h"

lua_State* enemyLua = nullptr;

namespace {

// Positions beyond this are refused: no map is that large, and float
// arithmetic on them would lose the pixel.
constexpr double MAX_COORDINATE = 1e7;

// Index of parameter i (1-based) of a function taking n: the last n values
// on the stack. Too few values are padded with nils at the end first.
int ArgumentIndex(lua_State* state, int n, int i) {
  if (lua_gettop(state) < n) lua_settop(state, n);
  return lua_gettop(state) - n + i;
}

int LoadGraph(lua_State* state) {
  const char* path = lua_tostring(state, ArgumentIndex(state, 1, 1));
  lua_pushinteger(state, platform::LoadImage(path ? path : ""));
  return 1;
}

int DrawWith(lua_State* state, bool mirrored, const char* failure) {
  int x = ReadRoundedInt(state, ArgumentIndex(state, 4, 1));
  int y = ReadRoundedInt(state, ArgumentIndex(state, 4, 2));
  int handle = ReadRoundedInt(state, ArgumentIndex(state, 4, 3));
  bool transparent = ReadRoundedInt(state, ArgumentIndex(state, 4, 4)) != 0;
  int result = mirrored ? platform::DrawImageMirrored(x, y, handle, transparent)
                        : platform::DrawImage(x, y, handle, transparent);
  if (result == -1) std::cerr << failure << std::endl;
  return 0;
}

int DrawGraph(lua_State* state) { return DrawWith(state, false, "Lua::DrawGraph error"); }
int DrawTurnGraph(lua_State* state) { return DrawWith(state, true, "Lua::DrawTurnGraph error"); }

int DerivationGraph(lua_State* state) {
  int x = ReadRoundedInt(state, ArgumentIndex(state, 5, 1));
  int y = ReadRoundedInt(state, ArgumentIndex(state, 5, 2));
  int w = ReadRoundedInt(state, ArgumentIndex(state, 5, 3));
  int h = ReadRoundedInt(state, ArgumentIndex(state, 5, 4));
  int source = ReadRoundedInt(state, ArgumentIndex(state, 5, 5));
  int handle = platform::DeriveImage(source, x, y, w, h);
  if (handle == -1) std::cerr << "Lua::DerivationGraph error" << std::endl;
  lua_pushinteger(state, handle);
  return 1;
}



// The host enemy a steering call names, or null when the value is not a
// living scripted enemy (noted for the modder, once per function).
LuaEnemy* HostOf(lua_State* state, int index, const char* function) {
  static std::set<std::string> noted;
  LuaEnemy* enemy = LuaEnemy::FromScript(state, index);
  if (!enemy && noted.insert(function).second)
    platform::DebugOutput(std::string(function) + ": the first argument is not a living scripted enemy; ignored\n");
  return enemy;
}

// A number the host may store as a position or size: finite only.
bool FiniteNumber(lua_State* state, int index, float& out) {
  const double value = lua_tonumber(state, index);
  if (!std::isfinite(value) || std::fabs(value) > MAX_COORDINATE) return false;
  out = static_cast<float>(value);
  return true;
}

int SetPos(lua_State* state) {
  LuaEnemy* enemy = HostOf(state, ArgumentIndex(state, 3, 1), "SetPos");
  float x, y;
  if (enemy && FiniteNumber(state, ArgumentIndex(state, 3, 2), x) && FiniteNumber(state, ArgumentIndex(state, 3, 3), y)) {
    enemy->x = x;
    enemy->y = y;
  }
  return 0;
}

int SetShape(lua_State* state) {
  LuaEnemy* enemy = HostOf(state, ArgumentIndex(state, 5, 1), "SetShape");
  float box[4];
  for (int i = 0; i < 4; ++i)
    if (!FiniteNumber(state, ArgumentIndex(state, 5, 2 + i), box[i])) return 0;
  if (enemy) {
    enemy->hitLeft = box[0];
    enemy->hitTop = box[1];
    enemy->hitRight = box[2];
    enemy->hitBottom = box[3];
  }
  return 0;
}

int SetDirection(lua_State* state) {
  LuaEnemy* enemy = HostOf(state, ArgumentIndex(state, 2, 1), "SetDirection");
  if (enemy) enemy->facingRight = lua_toboolean(state, ArgumentIndex(state, 2, 2)) != 0;
  return 0;
}

int SetAnimIndex(lua_State* state) {
  LuaEnemy* enemy = HostOf(state, ArgumentIndex(state, 2, 1), "SetAnimIndex");
  if (enemy) enemy->frame = ReadRoundedInt(state, ArgumentIndex(state, 2, 2));
  return 0;
}

// t[key] for a table t at index, made an empty table when it is not one.
void EnsureTableField(lua_State* state, int table, const char* key) {
  lua_getfield(state, table, key);
  if (lua_istable(state, -1)) return;
  lua_pop(state, 1);
  lua_newtable(state);
  lua_pushvalue(state, -1);
  lua_setfield(state, table, key);
}

// Runs protected: a script's metatable may still raise, or loop.
int FillUnionImage(lua_State* state) {
  const int* handles = static_cast<const int*>(lua_touserdata(state, 1));
  EnsureTableField(state, LUA_GLOBALSINDEX, "unionImage");
  int unionImage = lua_gettop(state);
  const char* const groups[2] = {"normal", "damaged"};
  for (int g = 0; g < 2; ++g) {
    EnsureTableField(state, unionImage, groups[g]);
    for (int i = 0; i < 2; ++i) {
      lua_pushinteger(state, handles[g * 2 + i]);
      lua_rawseti(state, -2, i);
    }
    lua_pop(state, 1);
  }
  lua_pop(state, 1);
  return 0;
}

}  // namespace

void RegisterEnemyBindings() {
  if (!enemyLua) enemyLua = NewScriptState();
  if (!enemyLua) return;
  OpenSafeLibraries(enemyLua);
  const luaL_Reg functions[] = {
      {"LoadGraph", LoadGraph},       {"DrawGraph", DrawGraph},   {"DrawTurnGraph", DrawTurnGraph},
      {"DerivationGraph", DerivationGraph}, {"GetOrigin", GetOrigin}, {"SetPos", SetPos},
      {"SetShape", SetShape},         {"SetDirection", SetDirection}, {"SetAnimIndex", SetAnimIndex},
      {"GetPlayerPos", GetPlayerPos},
  };
  for (const luaL_Reg& f : functions) lua_register(enemyLua, f.name, f.func);
  LoadScript(enemyLua, "enemy.lua");
  lua_settop(enemyLua, 0);
}

void LoadEnemyImages(int normal0, int normal1, int damaged0, int damaged1) {
  if (!enemyLua) return;
  int handles[4] = {normal0, normal1, damaged0, damaged1};
  lua_pushcfunction(enemyLua, FillUnionImage);
  lua_pushlightuserdata(enemyLua, handles);
  if (ProtectedCall(enemyLua, 1, 0) != 0) {
    ScriptError(enemyLua);
    return;
  }
  PushGlobal(enemyLua, "LoadImg");
  if (ProtectedCall(enemyLua, 0, 0) != 0) ScriptError(enemyLua);
}

void CloseEnemyScript() { CloseState(enemyLua); }
