// Every reader of map data survives damaged files: a seeded corpus of
// random truncations and byte flips of good files, read in-process, must
// neither crash nor upset the sanitizers, whatever boxes it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>

#include "map/fmf_buffer.h"
#include "map/map_data_endless.h"
#include "map/object_marker.h"
#include "map_sandbox.h"
#include "script/lua_api.h"
#include "script/lua_host.h"
#include "shell/game_state.h"

namespace {

constexpr int DAMAGED_COPIES = 200;

// A copy of text cut short, with some bytes flipped, or both.
std::string Damage(const std::string& text, std::mt19937& random) {
  std::string out = text;
  int how = static_cast<int>(random() % 3);
  if (how != 1 && !out.empty()) out.resize(random() % out.size());
  if (how != 0 && !out.empty()) {
    int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) out[random() % out.size()] ^= static_cast<char>(1 << (random() % 8));
  }
  return out;
}

class DamagedFileTest : public MapSandbox {
 protected:
  std::mt19937 random{20261215};
};

TEST_F(DamagedFileTest, FmfFilesNeverReadOutsideTheirData) {
  maptool::MapSource eight, sixteen;
  std::string error;
  const std::string grid = "layer terrain\n.#.#\n#.#.\n....\nend\nlegend\n. 0\n# 1\nend\n";
  ASSERT_TRUE(eight.Parse(grid, "eight", ".", "chipset", &error)) << error;
  ASSERT_TRUE(sixteen.Parse("bits 16\n" + grid, "sixteen", ".", "chipset", &error)) << error;
  for (const std::string& good : {eight.fmf.Bytes(), sixteen.fmf.Bytes()}) {
    for (int i = 0; i < DAMAGED_COPIES; ++i) {
      WriteFile("map/endless_01.fmf", Damage(good, random));
      FmfBuffer fmf;
      if (!fmf.Read("map\\endless_01.fmf")) continue;
      uint32_t cols = std::min<uint32_t>(fmf.width, 40) + 2, rows = std::min<uint32_t>(fmf.height, 40) + 2;
      for (int layer = 0; layer <= std::min<int>(fmf.layers, 8); ++layer)
        for (uint32_t row = 0; row < rows; ++row)
          for (uint32_t col = 0; col < cols; ++col) {
            int value = fmf.GetValue(static_cast<uint8_t>(layer), col, row);
            EXPECT_GE(value, -1);
            fmf.SetValue(static_cast<uint8_t>(layer), col, row, value);
          }
      EXPECT_EQ(fmf.GetValue(0, fmf.width, 0), -1);
      EXPECT_EQ(fmf.GetValue(0, static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)), -1);
      // The endless map copies pieces around; its first piece is this one.
      MapDataEndless endless;
      for (uint32_t col = 0; col < 22 * 5; col += 7) endless.GetValue(2, col, 1);
    }
  }
}

// Headers whose sizes are absurd: one claiming more cells than any map of
// ours is refused as damaged, whether or not its data block is whole, and
// the map then has no size at all, so nothing walks the claimed cells (the
// start-of-stage search for the entrance would spin for good). The largest
// header taken stays within int in pixels. The map is queried, collided
// with, searched, followed and drawn either way.
TEST_F(DamagedFileTest, HugeHeaderSizesAreRefusedAndNeverWalked) {
  const struct {
    uint32_t size, width, height;
    std::string tail;  // bytes after the header
    bool loads;
    int pixelWidth;
  } cases[] = {
      {0, 0x10000000u, 1, "", false, 0},
      {0, 1, 0x10000000u, "", false, 0},
      {0, 0xFFFFFFFFu, 0xFFFFFFFFu, "", false, 0},
      {0, 0x7FFFFFFFu, 0x7FFFFFFFu, "", false, 0},
      {0, 65536, 65536, "", false, 0},
      // No cells at all, but a side that no scan or pixel width could take.
      {0, 0x1C000001u, 0, "", false, 0},
      {0, 0, 0x1C000001u, "", false, 0},
      // The 30-byte file: a header claiming more data than follows.
      {0x7FFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu, std::string(10, '\x01'), false, 0},
      {4, 4096, 1024, std::string(4, '\0'), true, 4096 * 32},
      {0, 1u << 22, 1, "", true, (1 << 22) * 32},
  };
  for (const auto& c : cases) {
    std::string header = "FMF_";
    for (uint32_t word : {c.size, c.width, c.height})
      for (int shift = 0; shift < 32; shift += 8) header += static_cast<char>((word >> shift) & 0xFF);
    header += std::string("\x20\x20\x05\x08", 4);
    WriteFile("map/huge.fmf", header + c.tail);
    WriteFile("map/huge.txt", "JUMPER=A");
    Map& map = NewMap();
    EXPECT_EQ(map.OpenMap("huge"), !c.loads) << c.width << " x " << c.height;
    ASSERT_EQ(map.PixelWidth(), c.pixelWidth) << c.width << " x " << c.height;
    if (!c.loads) {
      ASSERT_EQ(map.data->GetHeight(), 0);
    }
    map.HitTest(10.0f, 10.0f, 20.0f, 20.0f, 5.0f, 5.0f);
    map.ComputeCamera(1000.0f, 1000.0f);
    int col = 0, row = 0;
    EXPECT_FALSE(map.FindMarker(MARKER_ENTRANCE_0, col, row));
    map.FindEntrance(0);
    scrollX = 100;
    scrollY = 100;
    RunSprites();
    scrollX = scrollY = 0;
    map.Kill();
    RunSprites();
    TakeBoxes();
  }
}

TEST_F(DamagedFileTest, MetadataAndStageFiles) {
  WriteMap("tiny", "size 2 2\nmeta JUMPER=A\n");
  const std::string metadata = "MOVE01=tiny\nMOVE02=elsewhere\nJUMPER=A\nBACK=sky.png\nBGM=bgm\\none.txt\nMOVE7=x";
  const std::string stage = "tiny\n120\n";
  for (int i = 0; i < DAMAGED_COPIES; ++i) {
    WriteFile("map/tiny.txt", Damage(metadata, random));
    WriteFile("map/stage1.txt", Damage(stage, random));
    Map& map = NewMap();
    OpenStage("map\\stage1.txt", map);
    map.OpenMetaData("tiny");
    for (int exit = 0; exit < EXIT_COUNT; ++exit) map.Open(exit);
    map.Kill();
    RunSprites();
    TakeBoxes();
  }
}

TEST_F(DamagedFileTest, ChipsetTablesAndScripts) {
  std::string table;
  for (int v = 0; v < 256; ++v) table += std::string(v % 3 ? "WALL" : "UP_T") + (v % 16 == 15 ? "\n" : ",");
  const std::string script =
      "function UseLua(chip) return chip % 2 == 0 end\n"
      "function GetChipType(chip, time) if chip % 4 == 0 then return 'WALL' end return '0' end\n"
      "function GetChipDrawID(chip, time) return chip + time / 2 end\n"
      "function GetJumperAnimID(chip, frame) return chip + frame, frame > 3 end\n";
  Map& map = NewMap();
  for (int i = 0; i < DAMAGED_COPIES; ++i) {
    WriteFile("chipset/t.csv", Damage(table, random));
    map.OpenCSV("chipset\\t.csv");
    for (int type : map.chips.type) EXPECT_TRUE(type >= 0 && type < CHIP_TYPE_COUNT);

    // A script that does not load ends the game, so only the ones that do
    // are loaded as chipsets; their queries must all be safe.
    std::string damaged = Damage(script, random);
    WriteFile("chipset/t.lua", damaged);
    lua_State* probe = NewMathState();
    bool loads = LoadScript(probe, "chipset\\t.lua") == 0;
    CloseState(probe);
    if (!loads) continue;
    map.LoadChipSet("t");
    for (int chip = 0; chip < 256; chip += 3)
      for (int time : {0, 5}) {
        int type = map.GetChipType(chip, time);
        EXPECT_TRUE(type >= -1 && type < CHIP_TYPE_COUNT);
        map.GetChipDrawID(chip, time);
        map.GetJumperAnimID(chip, time);
      }
    TakeBoxes();
  }
}

}  // namespace
