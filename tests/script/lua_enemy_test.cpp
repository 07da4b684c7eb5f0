// Scripted enemies: made from marker 17 through enemy.lua's type table,
// moved and drawn by their script, hit and killed as enemies, handing their
// marker back as m_iIsReuse says, and kept safe from every mistake a script
// can make: errors, runaway loops, forged host pointers, metamethods,
// non-finite numbers and floods of enemies.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "enemy/enemy_sandbox.h"
#include "script/enemy_bindings.h"
#include "script/lua_api.h"
#include "script/lua_enemy.h"

namespace {

// A scripted type that walks right 2 pixels a frame and counts its calls.
const char* const WALKER = R"(
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
Walker = { LIFE_MAX = 2 }
Walker.__index = Walker
moves, draws = 0, 0
function Walker.new(host, x, y)
  local w = setmetatable({ host = host, x = x, y = y, m_iIsReuse = REUSE or 0 }, Walker)
  SetShape(host, -10, -10, 10, 10)
  return w
end
function Walker:Move()
  moves = moves + 1
  self.x = self.x + 2
  SetPos(self.host, self.x, self.y)
  SetAnimIndex(self.host, 77)
end
function Walker:Draw() draws = draws + 1 return DRAW_RESULT or 0 end
GreenBee = Walker  -- what marker 17 makes
)";

// Runs every test against the Walker script above. Extra text given to Start is appended to it, so
// a test replaces one function or sets one global and keeps the rest.
class LuaEnemyTest : public EnemySandbox {
 protected:
  // The base fixture goes first, while enemyLua is still open, so anything it does to leftover
  // enemies can still reach their script.
  void TearDown() override {
    EnemySandbox::TearDown();
    CloseEnemyScript();
  }

  // Starts enemy.lua with the walker type and the extra text.
  static void Start(const std::string& extra = "") {
    // Later definitions win in Lua, so a function in the extra text takes the place of the one in
    // WALKER. REUSE and DRAW_RESULT are looked up when new and Draw run, so setting them after the
    // type is early enough.
    WriteFile("enemy.lua", std::string(WALKER) + extra);
    testing::internal::CaptureStdout();
    RegisterEnemyBindings();
    // This call needs the script's LoadImg, which is why WALKER defines an empty one: without it
    // enemy.lua would be closed here. The tests look at no pictures, so the handles are all -1.
    LoadEnemyImages(-1, -1, -1, -1);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(enemyLua, nullptr);
  }

  // A failed ASSERT leaves only this helper; the test that called it carries on.
  static void Run(const std::string& chunk) { ASSERT_EQ(luaL_dostring(enemyLua, chunk.c_str()), 0); }
  static double Global(const char* name) {
    lua_getglobal(enemyLua, name);
    const double value = lua_tonumber(enemyLua, -1);
    lua_pop(enemyLua, 1);
    return value;
  }
};

TEST_F(LuaEnemyTest, MovesAndDrawsThroughItsScriptAndDiesAsAnEnemy) {
  Start();
  Map& map = Load(Floor(12));
  LuaEnemy* e = LuaEnemy::Make("Walker", 3, 4, MARKER_GREEN_BEE, 100.0f, 120.0f);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, KIND_LUA_ENEMY);
  EXPECT_EQ(e->life, 2);
  EXPECT_TRUE(e->facingRight) << "made in the left half of the view";
  Frame(map);
  Frame(map);
  EXPECT_EQ(Global("moves"), 2);
  EXPECT_EQ(Global("draws"), 2);
  // Two frames at 2 pixels each: 100 + 2 + 2 = 104.
  EXPECT_EQ(e->x, 104.0f);
  new Attack(Attack::TORCH, {e->x, e->y}, true);
  StrikeEnemies();
  EXPECT_EQ(e->flash, 1);
  Frame(map);
  EXPECT_EQ(e->flash, 1) << "a scripted enemy stays tinted once hit";
  // LIFE_MAX is 2, so the first torch leaves the walker alive and this second one kills it.
  new Attack(Attack::TORCH, {e->x, e->y}, true);
  StrikeEnemies();
  EXPECT_FALSE(e->alive);
  RunSprites();
  ASSERT_EQ(effectList.size(), 3u) << "its silhouette and two sparks";
  bool silhouette = false;
  // Frame 77 is the index Walker:Move passes to SetAnimIndex, so the silhouette takes its picture
  // from the script's last choice.
  for (Effect* effect : effectList) silhouette = silhouette || (effect->enemyKind == KIND_LUA_ENEMY && effect->frame == 77);
  EXPECT_TRUE(silhouette) << "showing the picture it last named";
}

TEST_F(LuaEnemyTest, ItsMarkerComesBackAsTheScriptSays) {
  struct Case {
    int reuse;
    bool defeated;
    bool back;
  };
  // With 0 the marker returns however the enemy went; with 1 it returns only if the enemy was
  // removed undefeated; with 2 it stays used up even then.
  for (const Case& c : {Case{0, true, true}, Case{0, false, true}, Case{1, true, false}, Case{1, false, true},
                        Case{2, false, false}}) {
    SCOPED_TRACE(std::to_string(c.reuse) + (c.defeated ? " defeated" : " removed"));
    Start("REUSE = " + std::to_string(c.reuse) + "\n");
    Map& map = Load(Floor(12), {"", "", "", "", "...N"});
    map.SpawnAt(3, 4);
    ASSERT_EQ(enemyList.size(), 1u);
    Enemy* e = Enemies().front();
    // The middle of column 3 with 32-pixel cells: 3 * 32 + 16 = 112.
    EXPECT_EQ(e->x, 112.0f);
    // Kill is called either way; life at 0 is what makes it a defeat and not a plain removal.
    if (c.defeated) e->life = 0;
    e->Kill();
    RunSprites();
    EXPECT_EQ(map.spawned.size(), c.back ? 1u : 0u);
    Clear();
    map.Kill();
    RunSprites();
    // Each round closes the state, so the next Start builds a fresh one with its own REUSE.
    CloseEnemyScript();
  }
  // From no marker there is nothing to hand back, whatever it says.
  Start();
  Map& map = Load(Floor(12));
  // Marker -1 means made from no marker. REUSE is unset here, so m_iIsReuse is 0, the value that
  // would otherwise hand the marker back.
  LuaEnemy::Make("Walker", 0, 0, -1, 100.0f, 100.0f)->Kill();
  RunSprites();
  EXPECT_TRUE(map.spawned.empty());
}

TEST_F(LuaEnemyTest, AScriptErrorStopsEveryScriptedEnemyAndMakesNoMore) {
  // BREAK is nil at first, so the first frame draws both enemies normally and the error comes only
  // once the test sets it.
  Start("function Walker:Draw() if BREAK then error('broken') end return 0 end\n");
  Map& map = Load(Floor(12));
  LuaEnemy* a = LuaEnemy::Make("Walker", 0, 0, -1, 100.0f, 100.0f);
  LuaEnemy::Make("Walker", 0, 0, -1, 200.0f, 100.0f);
  Frame(map);
  Run("BREAK = true");
  Frame(map);
  EXPECT_EQ(enemyLua, nullptr) << "enemy.lua is closed";
  EXPECT_FALSE(a->alive) << "the one that failed goes";
  // The second walker needs one more frame: it leaves when its own turn finds the script closed.
  Frame(map);
  EXPECT_TRUE(enemyList.empty()) << "and so do the others";
  EXPECT_EQ(LuaEnemy::Make("Walker", 0, 0, -1, 100.0f, 100.0f), nullptr);
}

TEST_F(LuaEnemyTest, HostileScriptsGiveAScriptErrorNeverACrashOrAHang) {
  // Each breaks one entry point; each must close enemy.lua and leave the
  // game running.
  const char* const breakers[] = {
      "function Walker:Move() while true do end end\n",                       // a runaway loop
      "function Walker:Move() error({}) end\n",                               // not a message
      "setmetatable(Walker, { __index = function() error('meta') end }) Walker.LIFE_MAX = nil\n",
      "Walker.new = function() return 5 end\n",                               // an object that is not a table
      "function Walker.new(h) return setmetatable({}, { __index = function() while true do end end }) end\n",
  };
  for (const char* breaker : breakers) {
    SCOPED_TRACE(breaker);
    Start(breaker);
    Map& map = Load(Floor(12));
    // The result is not checked, because the breakers fail at different moments: the first two
    // survive being made and fail in Move, while others spoil the type or the object itself. The
    // frames that follow catch whatever Make let through.
    LuaEnemy::Make("Walker", 0, 0, -1, 100.0f, 100.0f);
    for (int i = 0; i < 3; ++i) Frame(map);
    EXPECT_EQ(enemyLua, nullptr);
    EXPECT_TRUE(enemyList.empty());
    map.Kill();
    RunSprites();
  }
}

TEST_F(LuaEnemyTest, ForgedHostPointersAndNonFiniteNumbersAreIgnored) {
  // Move looks FORGE up on every call, so the empty function can be swapped for the hostile one
  // after the dead enemy's address is in place.
  Start("function Walker:Move() FORGE(self) end\nFORGE = function() end\n");
  Map& map = Load(Floor(12));
  LuaEnemy* e = LuaEnemy::Make("Walker", 0, 0, -1, 100.0f, 100.0f);
  // The dead one's address, kept by the script, must not be steered.
  LuaEnemy* dead = LuaEnemy::Make("Walker", 0, 0, -1, 300.0f, 100.0f);
  // A light userdata is a bare address with no type or lifetime, so Lua cannot tell that the enemy
  // behind it has gone; the host has to check it.
  lua_pushlightuserdata(enemyLua, dead);
  lua_setglobal(enemyLua, "deadHost");
  dead->Kill();
  RunSprites();
  // The wrong values cover a number, a table, a coroutine, a string, nil and a stale address. The
  // last line uses the real host with NaN and infinity, so there it is the numbers that must be
  // refused.
  Run(R"(FORGE = function(self)
    SetPos(5, 1, 1) SetPos({}, 1, 1) SetPos(coroutine.create(function() end), 1, 1) SetPos(deadHost, 1, 1)
    SetShape("x", 1, 1, 1, 1) SetDirection(nil, true) SetAnimIndex(3.5, 1)
    SetPos(self.host, 0/0, 5) SetPos(self.host, 1/0, 5) SetShape(self.host, 0/0, 0, 1, 1)
  end)");
  Frame(map);
  EXPECT_NE(enemyLua, nullptr) << "ignored, not an error";
  // This Move never adds the usual 2 pixels, so x shows only whether a SetPos got through. The -10
  // is the left edge Walker.new set.
  EXPECT_EQ(e->x, 100.0f);
  EXPECT_EQ(e->hitLeft, -10.0f);
  // A NaN position makes no enemy at all, whereas a NaN LIFE_MAX below still makes one, with life
  // 0.
  EXPECT_EQ(LuaEnemy::Make("Walker", 0, 0, -1, std::nanf(""), 100.0f), nullptr);
  Run("Walker.LIFE_MAX = 0/0");
  LuaEnemy* nanLife = LuaEnemy::Make("Walker", 0, 0, -1, 100.0f, 100.0f);
  ASSERT_NE(nanLife, nullptr);
  EXPECT_EQ(nanLife->life, 0);
}

TEST_F(LuaEnemyTest, ADrawReportingFailureDoesNotStopTheSpritePass) {
  Start("DRAW_RESULT = 1\n");
  Map& map = Load(Floor(12));
  LuaEnemy::Make("Walker", 0, 0, -1, 100.0f, 100.0f);
  Effect* after = new Effect(Effect::SPARK, 100.0f, 100.0f);  // drawn after the enemies
  EXPECT_EQ(RunSprites(), 0);
  // A counter of 1 shows the pass went on to the effect after the walker's Draw had returned 1.
  EXPECT_EQ(after->counter, 1);
  Frame(map);
}

TEST_F(LuaEnemyTest, ScriptsCannotFloodTheEnemyList) {
  Start();
  Load(Floor(12));
  int made = 0;
  // No frame runs in between, so nothing dies and frees a place: Make returns null from the moment
  // the list is full.
  for (int i = 0; i < 5000; ++i) made += LuaEnemy::Make("Walker", 0, 0, -1, 100.0f, 100.0f) != nullptr;
  EXPECT_EQ(made, static_cast<int>(LuaEnemy::MAX_ENEMIES));
}

}  // namespace
