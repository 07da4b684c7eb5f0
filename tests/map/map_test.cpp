// The map object: what it owns and lets go of, its frame counter, maps
// with missing layers, the endless map, and stage 1 as built from our
// sources.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "map/map_sub.h"
#include "map_sandbox.h"
#include "shell/game_state.h"
#include "headless_platform.h"

namespace {

class MapTest : public MapSandbox {};

TEST_F(MapTest, OwnsItsLayerSpritesAndScriptsUntilKilled) {
  Map& map = NewMap();
  EXPECT_EQ(currentMap, &map);
  EXPECT_EQ(map.priority, PRIORITY_MAP);
  ASSERT_NE(map.backLayer, nullptr);
  EXPECT_EQ(map.backLayer->priority, PRIORITY_BACKGROUND_FAR);
  EXPECT_EQ(map.middleLayer->priority, PRIORITY_BACKGROUND_NEAR);
  EXPECT_EQ(map.frontLayer->priority, PRIORITY_FOREGROUND);
  EXPECT_EQ(map.backLayer->data, map.data.get());
  // The map itself and its three layers.
  EXPECT_EQ(spriteList.size(), 4u);
  EXPECT_NE(map.chips.lua, nullptr);
  EXPECT_NE(map.eventLua, nullptr);
  EXPECT_EQ(map.lock, 0);
  EXPECT_EQ(map.frame, 0);

  // Kill marks the sprites dead but does not delete them, so the map and this layer can still be
  // read until RunSprites clears the list. The scripts are closed at once, in Kill.
  MapSub* back = map.backLayer;
  map.Kill();
  EXPECT_EQ(currentMap, nullptr);
  EXPECT_FALSE(map.alive);
  EXPECT_FALSE(back->alive);
  EXPECT_EQ(map.chips.lua, nullptr);
  EXPECT_EQ(map.eventLua, nullptr);
  // Queries after Kill must not reach the closed scripts.
  EXPECT_EQ(map.GetJumperAnimID(7, 0), std::make_pair(7, true));
  RunSprites();
  EXPECT_TRUE(spriteList.empty());
}

TEST_F(MapTest, FrameCounterWrapsToZero) {
  Map& map = NewMap();
  map.Update();
  EXPECT_EQ(map.frame, 1);
  // Adding one to INT_MAX would overflow a signed int, so the counter has to go back to 0 before
  // that.
  map.frame = INT_MAX;
  map.Update();
  EXPECT_EQ(map.frame, 0);
}

TEST_F(MapTest, MissingLayersReadMinusOneAndAMissingTerrainIsSolid) {
  // Three layers are numbers 0 to 2, so terrain (2) is there, while 3 and 4 read -1. With two
  // layers terrain is missing as well, and its -1 counts as WALL, whereas a stored 0 is SPACE.
  WriteMap("three", "layers 3\nsize 2 2\nmeta JUMPER=A\n");
  WriteMap("two", "layers 2\nsize 2 2\nmeta JUMPER=A\n");
  Map& map = NewMap();
  ASSERT_FALSE(map.OpenMap("three"));
  EXPECT_EQ(map.data->GetValue(2, 0, 0), 0);
  EXPECT_EQ(map.data->GetValue(3, 0, 0), -1);
  EXPECT_EQ(map.data->GetValue(4, 0, 0), -1);
  EXPECT_EQ(map.ChipTypeAt(0, 0), SPACE);
  ASSERT_FALSE(map.OpenMap("two"));
  EXPECT_EQ(map.ChipTypeAt(0, 0), WALL);
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(MapTest, AnEndlessMapReadsTheEndlessMetadataAndNeverFailsToLoad) {
  // Must be written before the map is made, because the constructor of an endless map reads it. It
  // has no final line break, which would count as a rejected empty entry.
  WriteFile("map/endless.txt", "MOVE01=x");
  Map& map = NewMap(true);
  EXPECT_EQ(map.exits[0], "x");
  EXPECT_EQ(map.data->GetWidth(), 65535);
  // No such file exists in the sandbox: an endless map takes over the name and reports success.
  EXPECT_FALSE(map.OpenFmf("anything"));
  EXPECT_EQ(map.name, "anything");
  EXPECT_TRUE(TakeBoxes().empty());
}

// Stage 1 in the built game folder, as the story mode will load it.
class StageOneTest : public GameFolderTest {};

TEST_F(StageOneTest, LoadsWithItsChipsetMetadataMusicAndBackground) {
  // The task list owns the map, and TearDown releases it with the other sprites.
  Map& map = *new Map(false);
  ASSERT_FALSE(OpenStage("map\\stage1.txt", map));
  EXPECT_TRUE(platform::TakeShownBoxes().empty());
  EXPECT_EQ(map.name, "stage1_1");
  EXPECT_EQ(timeLimit, 105 * 60);
  EXPECT_NE(chipSetImage, -1);
  EXPECT_NE(backgroundImage, -1);
  EXPECT_TRUE(map.backLoaded);
  EXPECT_EQ(stageMusic.descriptor, "bgm\\stage01.txt");
  EXPECT_TRUE(stageMusic.IsPlaying());
  ASSERT_NE(map.chips.lua, nullptr);

  // Every terrain kind of the forest chipset is there, and the scripted
  // chips change with the map's clock.
  bool seen[CHIP_TYPE_COUNT] = {};
  // -1 stands for not found. The assertions below stop the test before a missing chip is queried.
  int water = -1, spirit = -1, entrances = 0;
  for (int row = 0; row < map.data->GetHeight(); ++row)
    for (int col = 0; col < map.data->GetWidth(); ++col) {
      int value = map.data->GetValue(2, static_cast<uint32_t>(col), static_cast<uint32_t>(row));
      // Types are taken at clock 0, so a kind that a scripted chip takes on later does not count
      // as seen.
      seen[map.GetChipType(value, 0)] = true;
      if (value == 32) water = value;
      if (value == 48) spirit = value;
      entrances += map.data->GetValue(4, static_cast<uint32_t>(col), static_cast<uint32_t>(row)) == 112;
    }
  for (int type : {SPACE, WALL, UP, DOWN, WALL_T, UP_T, DOWN_T, HOLD, HOLD_T, JUMP, DAMAGE, DAMAGE_T})
    EXPECT_TRUE(seen[type]) << CHIP_TYPE_NAMES[type];
  EXPECT_EQ(entrances, 1);
  ASSERT_EQ(water, 32);
  EXPECT_EQ(map.GetChipDrawID(water, 0), 32);
  EXPECT_EQ(map.GetChipDrawID(water, 8), 33);
  ASSERT_EQ(spirit, 48);
  // The second argument is the map's clock in frames. A scripted chip can change its type as well
  // as its picture: 48 is WALL_T at frame 0 and SPACE at 150, when it is drawn as 49.
  EXPECT_EQ(map.GetChipType(spirit, 0), WALL_T);
  EXPECT_EQ(map.GetChipType(spirit, 150), SPACE);
  EXPECT_EQ(map.GetChipDrawID(spirit, 150), 49);
  // At frame 0 the answer is another picture, 40, with false. At frame 100 it is the chip's own
  // number with true, the same form a killed map gives once its scripts are closed.
  EXPECT_EQ(map.GetJumperAnimID(11, 0), std::make_pair(40, false));
  EXPECT_EQ(map.GetJumperAnimID(11, 100), std::make_pair(11, true));
  EXPECT_TRUE(platform::TakeShownBoxes().empty());
}

}  // namespace
