#include "script/lua_enemy.h"

#include <cmath>
#include <set>

#include "enemy/effect.h"
#include "enemy/failed_draw.h"
#include "map/map.h"
#include "platform/platform.h"
#include "script/enemy_bindings.h"
#include "script/lua_api.h"
#include "script/lua_host.h"
#include "shell/game_state.h"

namespace {

// The scripted enemies alive now: a host pointer a script passes back is
// taken only if it is one of these.
std::set<const void*> living;

// The calls into the script, each run in protected mode so that whatever a
// script's tables and metatables do, the worst is a script error.

// (type name, host, x, y) -> object, Type.LIFE_MAX
int ConstructObject(lua_State* state) {
  lua_getglobal(state, lua_tostring(state, 1));
  if (!lua_istable(state, -1)) return luaL_error(state, "enemy type %s is not a table of enemy.lua", lua_tostring(state, 1));
  const int type = lua_gettop(state);
  lua_getfield(state, type, "new");
  lua_pushvalue(state, 2);
  lua_pushvalue(state, 3);
  lua_pushvalue(state, 4);
  lua_call(state, 3, 1);
  lua_getfield(state, type, "LIFE_MAX");
  return 2;
}

// (object, method name) -> object:method()
int CallMethod(lua_State* state) {
  lua_getfield(state, 1, lua_tostring(state, 2));
  lua_pushvalue(state, 1);
  lua_call(state, 1, 1);
  return 1;
}

// (object) -> object.m_iIsReuse
int ReadReuse(lua_State* state) {
  lua_getfield(state, 1, "m_iIsReuse");
  return 1;
}

constexpr int NEVER_BACK = -1;

}  // namespace

LuaEnemy* LuaEnemy::Make(const std::string& type, int col, int row, int value, float x, float y) {
  if (!enemyLua || !std::isfinite(x) || !std::isfinite(y) || enemyList.size() >= MAX_ENEMIES) return nullptr;
  LuaEnemy* enemy = new LuaEnemy(col, row, value, x, y);
  if (enemy->Construct(type)) return enemy;
  enemy->Kill();
  return nullptr;
}

LuaEnemy* LuaEnemy::FromScript(lua_State* state, int index) {
  if (lua_type(state, index) != LUA_TLIGHTUSERDATA) return nullptr;
  void* address = lua_touserdata(state, index);
  return living.count(address) ? static_cast<LuaEnemy*>(address) : nullptr;
}

LuaEnemy::LuaEnemy(int col, int row, int value, float x, float y) : Enemy(PRIORITY_ENEMY, x, y, false) {
  kind = KIND_LUA_ENEMY;
  spawnCol = col;
  spawnRow = row;
  spawnCode = value;
  if (currentMap) spawnGeneration = currentMap->generation;
  // The type's constructor may already steer its host.
  living.insert(this);
}

bool LuaEnemy::Construct(const std::string& type) {
  lua_pushcfunction(enemyLua, ConstructObject);
  lua_pushstring(enemyLua, type.c_str());
  lua_pushlightuserdata(enemyLua, this);
  lua_pushnumber(enemyLua, x);
  lua_pushnumber(enemyLua, y);
  if (ProtectedCall(enemyLua, 4, 2) != 0) {
    ScriptError(enemyLua);
    return false;
  }
  life = ReadRoundedInt(enemyLua, -1);
  lua_pop(enemyLua, 1);
  object_ = luaL_ref(enemyLua, LUA_REGISTRYINDEX);
  facingRight = static_cast<float>(scrollX) + 320.0f > x;
  return true;
}

LuaEnemy::~LuaEnemy() {
  living.erase(this);
  int reuse = NEVER_BACK;
  if (currentMap && enemyLua && object_ != LUA_NOREF) {
    lua_pushcfunction(enemyLua, ReadReuse);
    lua_rawgeti(enemyLua, LUA_REGISTRYINDEX, object_);
    if (ProtectedCall(enemyLua, 1, 1) != 0) {
      ScriptError(enemyLua);
    } else {
      reuse = ReadRoundedInt(enemyLua, -1);
      lua_pop(enemyLua, 1);
    }
  }
  // An enemy from no marker has nothing to hand back.
  if (currentMap && spawnCode != NO_MARKER && (reuse == 0 || (reuse == 1 && life >= 1)))
    currentMap->AddSpawnRecord(spawnCol, spawnRow, spawnCode, spawnGeneration);
  if (life <= 0 && object_ != LUA_NOREF) {
    // The silhouette is the picture the script last named, facing as the
    // enemy did (our pictures face right).
    Effect* death = new Effect(Effect::DEATH, x, y);
    death->SetDeath(kind, frame, !facingRight);
  }
  if (enemyLua && object_ != LUA_NOREF) luaL_unref(enemyLua, LUA_REGISTRYINDEX, object_);
}

int LuaEnemy::Move(Map&) {
  // Once enemy.lua is closed by an error, its enemies go with it.
  if (!enemyLua) {
    Kill();
    return 1;
  }
  // Endless mode clears scripted enemies far off screen like the others.
  if (endlessMode && RemoveIfOffScreen()) return 1;
  if (!CallObject("Move")) return 1;
  lua_pop(enemyLua, 1);
  return 0;
}

int LuaEnemy::Update() {
  if (!enemyLua) return 0;
  platform::SetDrawBrightness(254, flash ? 0 : 254, flash ? 0 : 254);
  int result = 0;
  if (CallObject("Draw")) {
    result = ReadRoundedInt(enemyLua, -1);
    lua_pop(enemyLua, 1);
  }
  platform::SetDrawBrightness(254, 254, 254);
  // A failed draw must not stop the sprite pass: noted once, then ignored.
  NoteFailedDraw("LuaEnemy::Update", result);
  return 0;
}

bool LuaEnemy::CallObject(const char* method) {
  lua_pushcfunction(enemyLua, CallMethod);
  lua_rawgeti(enemyLua, LUA_REGISTRYINDEX, object_);
  lua_pushstring(enemyLua, method);
  if (ProtectedCall(enemyLua, 2, 1) == 0) return true;
  ScriptError(enemyLua);
  Kill();
  return false;
}

bool LuaEnemy::IsBoss() const { return false; }
bool LuaEnemy::IsHittable() const { return true; }
bool LuaEnemy::IsHarmful() const { return true; }
