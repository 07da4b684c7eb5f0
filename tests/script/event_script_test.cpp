// The map's event script: the enemies it may make, what it may ask of the
// map, its globals kept from frame to frame, and one box then silence when
// it fails, however it fails.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "enemy/enemy_sandbox.h"
#include "script/lua_api.h"
#include "script/lua_enemy.h"

namespace {

// Each test writes an event.lua, loads a map with it and calls CreateEndlessSpawnEnemy, which runs
// the script's Do once per call and returns 0, or 1 when the script has failed. What the script
// did shows in enemyList, in the globals of the map's own state eventLua, and in the message
// boxes. That state lives on between calls until a failure closes it, after which eventLua is null
// and must not be read.
class EventScriptTest : public EnemySandbox {
 protected:
  // A map whose event.lua is this text; terrain: a wall at column 3, row 2.
  Map& LoadWithEvents(const std::string& script) {
    WriteFile("event.lua", script);
    return Load({"", "", "...#"});
  }
};

TEST_F(EventScriptTest, MakesOnlyTheFourFieldKindsByTheirExactNames) {
  // Nine calls, four enemies: the lower-case name, the gunner, the number 7, the NaN x (0/0) and
  // the infinite y (1/0) are passed over without counting as a failure, so the call still returns
  // 0.
  Map& map = LoadWithEvents(R"(function Do()
    Enemy("ENEMY_TYPE_BIRD", 100, 200) Enemy("enemy_type_bird", 100, 200) Enemy("ENEMY_TYPE_BEE", 10, 20)
    Enemy("ENEMY_TYPE_BEAST_SMALL", 1, 2) Enemy("ENEMY_TYPE_SPIDER", 3, 4) Enemy("ENEMY_TYPE_GUNNER", 5, 6)
    Enemy(7, 1, 1) Enemy("ENEMY_TYPE_BIRD", 0/0, 1) Enemy("ENEMY_TYPE_BIRD", 1, 1/0)
  end)");
  EXPECT_EQ(map.CreateEndlessSpawnEnemy(), 0);
  ASSERT_EQ(enemyList.size(), 4u);
  const std::vector<Enemy*> made = Enemies();
  EXPECT_EQ(made[0]->kind, KIND_BIRD);
  EXPECT_EQ(made[0]->x, 100.0f);
  EXPECT_EQ(made[0]->y, 200.0f);
  // The bee was asked for at x 10 and stands 16 further right, while the bird keeps its x exactly.
  EXPECT_EQ(made[1]->kind, KIND_BEE);
  EXPECT_EQ(made[1]->x, 26.0f) << "a bee is placed like its marker";
  EXPECT_EQ(made[2]->kind, KIND_BEAST_SMALL);
  EXPECT_EQ(made[3]->kind, KIND_SPIDER);
  EXPECT_EQ(made[3]->mode, 0) << "never hidden";
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(EventScriptTest, AsksTheMapWithGlobalsKeptBetweenFrames) {
  // Column 4 of row 2 is open, so the call with 3.9 tells truncation (3, the wall) from rounding
  // (4, SPACE). Cells beyond either side of the map answer WALL. The first line runs once at load;
  // were it run again every frame, calls would stay at 1.
  Map& map = LoadWithEvents(R"(calls = 0
  function Do()
    calls = calls + 1
    wall, outside, truncated = GetChipCollisionType(3, 2), GetChipCollisionType(-1, 0), GetChipCollisionType(3.9, 2.2)
    open, far = GetChipCollisionType(4, 2), GetChipCollisionType(100000, 2)
    ox, oy = GetOrigin()
    px, py = GetPlayerPos()
  end)");
  scrollX = 64;
  playerPos = {12.5f, 30.0f};
  map.CreateEndlessSpawnEnemy();
  map.CreateEndlessSpawnEnemy();
  auto global = [&](const char* name) {
    lua_getglobal(map.eventLua, name);
    const double value = lua_tonumber(map.eventLua, -1);
    lua_pop(map.eventLua, 1);
    return value;
  };
  EXPECT_EQ(global("calls"), 2);
  EXPECT_EQ(global("wall"), WALL);
  EXPECT_EQ(global("outside"), WALL);
  EXPECT_EQ(global("truncated"), WALL);
  EXPECT_EQ(global("open"), SPACE);
  EXPECT_EQ(global("far"), WALL);
  EXPECT_EQ(global("ox"), 64);
  EXPECT_EQ(global("px"), 12.5);
}

TEST_F(EventScriptTest, AFailureShowsOneBoxAndStopsTheMapsEvents) {
  struct Case {
    const char* name;
    const char* script;
    // Text the box must contain; null marks the case that is expected to succeed.
    const char* inBox;
  };
  // The state has only the math library: no error(), but mistakes enough.
  for (const Case& c : {Case{"an error", "function Do() local bees = nil bees.angry = true end", "bees"},
                        Case{"no Do at all", "x = 1", "attempt to call"},
                        Case{"a runaway loop", "function Do() while true do end end", "ran too long"},
                        Case{"a flood of enemies", "function Do() for i = 1, 100000 do Enemy('ENEMY_TYPE_BIRD', 1, 1) end end",
                             nullptr}}) {
    SCOPED_TRACE(c.name);
    Map& map = LoadWithEvents(c.script);
    const int first = map.CreateEndlessSpawnEnemy();
    const Boxes boxes = TakeBoxes();
    if (c.inBox) {
      EXPECT_EQ(first, 1);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].first, "Map::CreateEndlessSpawnEnemy");
      EXPECT_NE(boxes[0].second.find(c.inBox), std::string::npos) << boxes[0].second;
      EXPECT_EQ(map.eventLua, nullptr);
      // With the state gone, later calls still report 1 but show nothing, so a broken script does
      // not raise a box every frame.
      EXPECT_EQ(map.CreateEndlessSpawnEnemy(), 1);
      EXPECT_TRUE(TakeBoxes().empty()) << "one box only";
    } else {
      // Requests over the cap are dropped quietly: Do finishes its 100000 rounds, stays under the
      // runaway limit and returns without error.
      EXPECT_EQ(first, 0);
      EXPECT_EQ(enemyList.size(), LuaEnemy::MAX_ENEMIES) << "capped";
    }
    // Enemies and map are cleared away before the next case loads its own.
    Clear();
    map.Kill();
    RunSprites();
  }
}

TEST_F(EventScriptTest, OurEventScriptSendsBirdsWhileTheFlagIsUp) {
  // This is the event.lua from the game's folder, so a change to that script can fail this test.
  std::ifstream ours(std::string(KAVUN_GAME_DIR) + "/event.lua");
  std::stringstream text;
  text << ours.rdbuf();
  Map& map = LoadWithEvents(text.str());
  playerPos = {320.0f, 300.0f};
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      map.CreateEndlessSpawnEnemy();
      Frame(map);
    }
  };
  frames(200);
  EXPECT_TRUE(enemyList.empty()) << "nothing while the flags are down";
  // The flag is an ordinary Lua global, written straight into the map's state; lua_setglobal also
  // pops the value, so the stack stays level.
  lua_pushboolean(map.eventLua, 1);
  lua_setglobal(map.eventLua, "birdflag");
  frames(200);
  EXPECT_GE(CountKind(KIND_BIRD), 2);
  lua_pushboolean(map.eventLua, 0);
  lua_setglobal(map.eventLua, "birdflag");
  // Birds already in flight are removed first, so any bird counted after the next 300 frames must
  // have been made with the flag down.
  Clear();
  frames(300);
  EXPECT_EQ(CountKind(KIND_BIRD), 0) << "none once the flag is down again";
  EXPECT_TRUE(TakeBoxes().empty());
}

}  // namespace
