// LuaEnemy: an enemy whose movement and drawing are written in enemy.lua.
// The host is an ordinary Enemy (hit by torches, hurting on contact, dying
// at 0 life); every frame it calls its script object's Move and Draw, and
// the script steers it back through SetPos, SetShape, SetDirection and
// SetAnimIndex (enemy_bindings.h).
//
// An enemy type is a global table of enemy.lua, named like the type:
//   Type.new(host, x, y) -> object   the script object (host: this enemy)
//   Type.LIFE_MAX                    its starting life
//   object:Move()                    every frame
//   object:Draw() -> 0               every frame (non-zero: a failed draw)
//   object.m_iIsReuse                read as it goes: 0 its marker always
//                                    comes back, 1 only if it was not
//                                    defeated, anything else never
// The death effect shows the picture handle last given to SetAnimIndex.
//
// No script can crash or hang the game through one: every call into the
// script is protected and budgeted, the host pointer a script passes back is
// checked against the living scripted enemies, non-finite numbers are
// refused, and once a script error has closed enemy.lua every scripted
// enemy left goes away and no new one is made.
#pragma once

#include <string>

#include "enemy/enemy.h"

struct lua_State;

class LuaEnemy : public Enemy {
 public:
  // At most this many enemies may be listed for a script to add another.
  static constexpr size_t MAX_ENEMIES = 300;

  // A scripted enemy of `type`, from the marker at (col, row) of `value`
  // (-1: from no marker), at (x, y). Null when none can be made: enemy.lua
  // is closed, the position is not finite, too many enemies are listed, or
  // the type's constructor failed (a script error).
  static LuaEnemy* Make(const std::string& type, int col, int row, int value, float x, float y);
  // The living scripted enemy a script value stands for, or null (anything
  // but the light userdata of a live LuaEnemy).
  static LuaEnemy* FromScript(lua_State* state, int index);

  ~LuaEnemy() override;
  int Move(Map& map) override;
  int Update() override;
  bool IsBoss() const override;
  bool IsHittable() const override;
  bool IsHarmful() const override;

 private:
  LuaEnemy(int col, int row, int value, float x, float y);
  bool Construct(const std::string& type);
  // object:method() in protected mode, its one result left on the stack;
  // false after a script error (enemy.lua is closed, this enemy killed).
  bool CallObject(const char* method);

  int object_ = -2;  // registry reference of the script object (LUA_NOREF)
};
