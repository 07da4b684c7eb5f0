// Chipsets: the table's cells, and chip queries answered by a real Lua
// chipset script (Lua truth in UseLua, the table fallback, rounding of
// drawn cells, jumper animations, and scripts that fail).
#include <gtest/gtest.h>

#include <string>

#include "map_sandbox.h"
#include "script/lua_api.h"

namespace {

const char* const SCRIPT = R"(
-- Only the math library is there, so a script fails by doing arithmetic on nil.
local function Fail() return nil + 1 end
function UseLua(chip)
  if chip == 10 then return 0 end        -- 0 is true in Lua
  if chip == 11 then return nil end
  if chip == 12 then return false end
  return chip >= 20 and chip <= 29
end
function GetChipType(chip, time)
  if chip == 20 then return "WALL" end
  if chip == 21 then return "0" end
  if chip == 22 then return 0 end
  if chip == 23 then return "wall" end
  if chip == 24 then return nil end
  if chip == 25 then if time < 10 then return "WALL_T" end return "0" end
  if chip == 26 then return 12 end
  if chip == 29 then return Fail() end
  return "0"
end
function GetChipDrawID(chip, time)
  if chip == 20 then return 2.5 end
  if chip == 21 then return 3.5 end
  if chip == 22 then return "not a number" end
  if chip == 29 then return Fail() end
  return chip + time
end
function GetJumperAnimID(chip, frame)
  return 40.9 + frame, frame >= 2
end
)";

class MapChipSetTest : public MapSandbox {
 protected:
  void SetUp() override {
    MapSandbox::SetUp();
    WriteChipSet("test", {{1, "WALL"}, {7, "JUMP"}, {10, "HOLD"}, {20, "SPACE"}, {21, "DAMAGE"}, {22, "UP"},
                          {24, "HOLD_T"}, {25, "SPACE"}, {26, "DOWN"}, {29, "WALL"}, {255, "CORNER_R"}},
                 SCRIPT);
  }
};

TEST_F(MapChipSetTest, UseLuaFollowsLuaTruth) {
  Map& map = NewMap();
  map.LoadChipSet("test");
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_TRUE(map.chips.useLua[10]);  // 0
  EXPECT_FALSE(map.chips.useLua[11]);  // nil
  EXPECT_FALSE(map.chips.useLua[12]);  // false
  EXPECT_TRUE(map.chips.useLua[20]);
  EXPECT_FALSE(map.chips.useLua[1]);
  EXPECT_EQ(map.chips.type[255], CORNER_R);
  EXPECT_EQ(lua_gettop(map.chips.lua), 0);
}

TEST_F(MapChipSetTest, ALoadSaysSoOnStandardOutputAndDumpsTheEmptyStackToTheDebuggerOutput) {
  Map& map = NewMap();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  map.LoadChipSet("test");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "chipset\\test.lua ロード成功\n\n");
  // Once for the fresh state, once after UseLua has been asked for every chip.
  const std::string dump = "No stack.\n-----------------------------\n\n";
  EXPECT_EQ(errors, dump + dump);
}

TEST_F(MapChipSetTest, ScriptedChipTypesFallBackToTheTableOnZero) {
  Map& map = NewMap();
  map.LoadChipSet("test");
  const struct {
    int chip, time, type;
    Boxes boxes;
  } cases[] = {
      {1, 0, WALL, {}},         // not scripted: the table
      {10, 0, HOLD, {}},        // scripted, answers "0"
      {20, 0, WALL, {}},        // the script makes open air solid
      {21, 0, DAMAGE, {}},      // "0" falls back to the table
      {22, 0, UP, {}},          // the number 0 counts as "0"
      {23, 0, -1, {{"Map::ReadChipType", "wallは不明な文字列です。"}}},
      {24, 0, HOLD_T, {}},      // nil counts as "0"
      {25, 9, WALL_T, {}},      // the time decides
      {25, 10, SPACE, {}},
      {26, 0, -1, {}},  // a number is its text; unknown too, told on the debugger output only (one box a load)
      {300, 0, SPACE, {}},      // 16-bit values beyond the chipset
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map.GetChipType(c.chip, c.time), c.type) << c.chip << " at " << c.time;
    EXPECT_EQ(TakeBoxes(), c.boxes) << c.chip;
  }
  EXPECT_EQ(lua_gettop(map.chips.lua), 0);  // every answer was popped
}

// A script answering an unknown type name is asked every frame, for every
// cell in view: one box shows per map load, whatever the names (a script
// may answer a new one every time), and the rest go to the debugger
// output, so a windowed game stays usable.
TEST_F(MapChipSetTest, AnUnknownScriptedTypeShowsItsBoxOncePerMapLoad) {
  WriteMap("plain", "size 2 2\nmeta CHIPSET=test\n");
  Map& map = NewMap();
  ASSERT_FALSE(map.OpenMap("plain"));
  TakeBoxes();
  const Boxes wall = {{"Map::ReadChipType", "wallは不明な文字列です。"}};
  testing::internal::CaptureStderr();
  for (int frame = 0; frame < 50; ++frame) {
    EXPECT_EQ(map.GetChipType(23, frame), -1);
    EXPECT_EQ(map.GetChipType(26, frame), -1);
  }
  const std::string debugOutput = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TakeBoxes(), wall);
  // Nothing is lost: the box (headless, on standard error) and the 49
  // repeats on the debugger output, and every other name there too.
  for (const char* name : {"wall", "12"}) {
    size_t said = 0;
    const std::string line = std::string("Map::ReadChipType: ") + name + "は不明な文字列です。\n";
    for (size_t at = 0; (at = debugOutput.find(line, at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 50u) << name;
  }
  // Loading the map again shows each once more.
  ASSERT_FALSE(map.OpenMap("plain"));
  TakeBoxes();
  for (int frame = 0; frame < 5; ++frame) map.GetChipType(23, frame);
  EXPECT_EQ(TakeBoxes(), wall);
}

TEST_F(MapChipSetTest, DrawnCellsAreRoundedHalvesToEven) {
  Map& map = NewMap();
  map.LoadChipSet("test");
  EXPECT_EQ(map.GetChipDrawID(20, 0), 2);
  EXPECT_EQ(map.GetChipDrawID(21, 0), 4);
  EXPECT_EQ(map.GetChipDrawID(22, 0), 0);
  EXPECT_EQ(map.GetChipDrawID(25, 7), 32);  // animated by time
  EXPECT_EQ(map.GetChipDrawID(1, 7), 1);    // not scripted: itself
  EXPECT_EQ(map.GetJumperAnimID(7, 0), std::make_pair(40, false));
  EXPECT_EQ(map.GetJumperAnimID(7, 2), std::make_pair(42, true));
}

TEST_F(MapChipSetTest, TerrainQueriesTurnOutsideIntoWall) {
  WriteMap("small", "size 2 1\nlegend\n. 0\n# 1\n* 20\nend\nlayer terrain\n#*\nend\n");
  Map& map = NewMap();
  map.LoadChipSet("test");
  ASSERT_FALSE(map.OpenFmf("small"));
  EXPECT_EQ(map.ChipTypeAt(0, 0), WALL);
  EXPECT_EQ(map.ChipTypeAt(1, 0), WALL);  // scripted
  for (auto [col, row] : {std::make_pair(-1, 0), {0, -1}, {2, 0}, {0, 1}}) EXPECT_EQ(map.ChipTypeAt(col, row), WALL);
  EXPECT_EQ(map.ChipTypeOf(-1), WALL);
  EXPECT_EQ(map.ChipTypeOf(0), SPACE);
  EXPECT_EQ(map.PixelWidth(), 64);
}

TEST_F(MapChipSetTest, AScriptErrorClosesTheScriptAndTheTableTakesOver) {
  Map& map = NewMap();
  map.LoadChipSet("test");
  EXPECT_EQ(map.GetChipType(29, 0), WALL);
  EXPECT_EQ(map.chips.lua, nullptr);
  // Nothing calls into the closed state: scripted chips answer from the table.
  EXPECT_EQ(map.GetChipType(20, 0), SPACE);
  EXPECT_EQ(map.GetChipDrawID(20, 0), 20);
  EXPECT_EQ(map.GetJumperAnimID(7, 0), std::make_pair(7, true));
  map.Kill();  // closing twice is harmless
  EXPECT_TRUE(TakeBoxes().empty());

  Map& other = NewMap();
  other.LoadChipSet("test");
  EXPECT_EQ(other.GetChipDrawID(29, 0), 29);
  EXPECT_EQ(other.chips.lua, nullptr);
}

TEST_F(MapChipSetTest, UseLuaThatFailsClosesTheScriptWithoutEndingTheGame) {
  WriteChipSet("faulty", {{1, "WALL"}}, "function UseLua(chip) if chip == 3 then return nil + 1 end return true end");
  Map& map = NewMap();
  map.LoadChipSet("faulty");
  EXPECT_EQ(map.chips.lua, nullptr);
  EXPECT_EQ(map.GetChipType(1, 0), WALL);
  EXPECT_EQ(map.GetChipDrawID(1, 0), 1);
}

TEST_F(MapChipSetTest, TablesAreReadCellByCellUntilABadOne) {
  const std::string wallRow = "WALL,WALL,WALL,WALL,WALL,WALL,WALL,WALL,WALL,WALL,WALL,WALL,WALL,WALL,WALL,WALL\n";
  std::string full;
  for (int r = 0; r < 16; ++r) full += wallRow;
  const std::string lastRowShort = full.substr(0, full.size() - std::string(",WALL\n").size()) + "\n";
  std::string crlf;
  for (int r = 0; r < 16; ++r) crlf += wallRow.substr(0, wallRow.size() - 1) + "\r\n";
  std::string lowerCase = full;
  lowerCase.replace(5 * 2, 4, "wall");  // cell 2
  std::string spaced = full;
  spaced.replace(0, 4, "WALL ");
  const struct {
    const char* what;
    std::string text;
    bool rejected;
    int walls;  // cells that became WALL
    std::string badCell;
  } cases[] = {
      {"a full table", full, false, 256, ""},
      {"line breaks with carriage returns", crlf, false, 256, ""},
      {"a last line of 15 cells", lastRowShort, true, 240 + 15, ""},
      {"a name in lower case", lowerCase, true, 2, "wall"},
      {"a name followed by a space", spaced, true, 0, "WALL "},
      {"no table at all", "", true, 0, ""},
  };
  for (const auto& c : cases) {
    WriteFile("chipset/t.csv", c.text);
    Map& map = NewMap();
    EXPECT_EQ(map.OpenCSV("chipset\\t.csv"), c.rejected) << c.what;
    int walls = 0;
    for (int type : map.chips.type) walls += type == WALL;
    EXPECT_EQ(walls, c.walls) << c.what;
    Boxes boxes;
    if (c.rejected)
      boxes = {{"Map::ReadChipType", c.badCell + "は不明な文字列です。"},
               {"Map::OpenCSV", "不明なチップタイプが読み込まれました。\nチップセットの読み込みを中断します。"}};
    EXPECT_EQ(TakeBoxes(), boxes) << c.what;
    map.Kill();
  }
  std::filesystem::remove("chipset/t.csv");
}

TEST_F(MapChipSetTest, EveryChipTypeWordIsKnown) {
  for (int t = 0; t < CHIP_TYPE_COUNT; ++t) EXPECT_EQ(Map::ReadChipType(CHIP_TYPE_NAMES[t]), t);
  EXPECT_TRUE(TakeBoxes().empty());
}

using MapChipSetDeathTest = MapChipSetTest;

TEST_F(MapChipSetDeathTest, AChipsetScriptThatDoesNotLoadEndsTheGameWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WriteChipSet("broken", {}, "function UseLua(chip return true end");
  EXPECT_EXIT(
      {
        Map& map = NewMap();
        map.LoadChipSet("broken");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "Map::LoadChipSet: .*broken.lua:1:");
  EXPECT_EXIT(
      {
        Map& map = NewMap();
        map.LoadChipSet("absent");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "Map::LoadChipSet: cannot open chipset/absent.lua");
}

}  // namespace
