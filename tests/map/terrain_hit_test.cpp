// HitTest: what a moved box touches, chip type by chip type, on 3 x 3 maps
// whose middle cell (pixels 32-64 both ways) is the kind under test.
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "terrain_fixture.h"

namespace {

class TerrainHitTest : public TerrainSandbox {};

std::vector<std::string> Around(char kind) { return {"...", std::string(".") + kind + ".", "..."}; }

std::string Flags(int flags) {
  const std::pair<int, const char*> names[] = {{HIT_BLOCK, "BLOCK"}, {HIT_SLOPE, "SLOPE"},   {HIT_TOP, "TOP"},
                                               {HIT_SLOPE_T, "SLOPE_T"}, {HIT_PASS, "PASS"}, {HIT_HOLD, "HOLD"},
                                               {HIT_JUMP, "JUMP"},   {HIT_DAMAGE, "DAMAGE"}};
  std::string text;
  for (auto [flag, name] : names)
    if (flags & flag) text += std::string(text.empty() ? "" : "|") + name;
  return text.empty() ? "none" : text;
}

struct HitCase {
  const char* what;
  char kind;
  float left, top, right, bottom, dx, dy;
  int flags;
};

TEST_F(TerrainHitTest, EveryChipTypeAgainstAMovedBox) {
  const HitCase cases[] = {
      {"nothing in open air", '.', 34, 34, 60, 60, 2, 2, 0},
      // Solid squares: touching counts.
      {"wall touched by the right edge", '#', 10, 40, 28, 50, 4, 0, HIT_BLOCK},
      {"wall half a pixel short", '#', 10, 40, 28, 50, 3.5f, 0, 0},
      {"wall touched from above", '#', 40, 10, 50, 28, 0, 4, HIT_BLOCK},
      {"wall touched at its corner", '#', 10, 10, 28, 28, 4, 4, HIT_BLOCK},
      // UP rises to the right: climbed walking right, a wall otherwise.
      {"up slope walked into from the left", '/', 10, 40, 30, 63.5f, 4, 0, HIT_SLOPE},
      {"up slope overlapped standing still", '/', 20, 40, 34, 63.5f, 0, 0, HIT_BLOCK},
      {"up slope's high side from the right", '/', 66, 40, 80, 63.5f, -4, 0, HIT_BLOCK},
      {"up slope with the feet below its cell", '/', 10, 40, 30, 70, 4, 0, HIT_BLOCK},
      {"above the up slope's diagonal", '/', 34, 20, 40, 40, 0, 0, 0},
      // DOWN falls to the right: climbed walking left.
      {"down slope walked into from the right", '\\', 66, 40, 86, 63.5f, -4, 0, HIT_SLOPE},
      {"down slope's high side from the left", '\\', 10, 40, 30, 63.5f, 4, 0, HIT_BLOCK},
      // Half slopes have no shape at all.
      {"up half", 'u', 30, 30, 66, 66, 0, 0, 0},
      {"down half", 'd', 30, 30, 66, 66, 0, 0, 0},
      {"one-way up half", 'P', 30, 10, 66, 66, 0, 20, 0},
      {"one-way down half", 'Q', 30, 10, 66, 66, 0, 20, 0},
      // Ladders count whenever their cell is in the scanned range.
      {"ladder cell just outside the range", 'H', 0, 0, 31, 31, 0, 0, 0},
      {"ladder touched at a corner", 'H', 0, 0, 32, 32, 0, 0, HIT_HOLD},
      {"ladder top overlapped", 'T', 34, 34, 60, 60, 0, 0, HIT_HOLD},
      // Damage hurts 6 pixels in, and a thorn block stops only from there.
      {"thorn block not yet 6 pixels in", 'X', 10, 40, 37.9f, 50, 0, 0, 0},
      {"thorn block 6 pixels in", 'X', 10, 40, 38, 50, 0, 0, HIT_DAMAGE | HIT_BLOCK},
      {"thorn block from above", 'X', 40, 10, 50, 38, 0, 0, HIT_DAMAGE | HIT_BLOCK},
      {"thorns 6 pixels in", 'x', 10, 40, 38, 50, 0, 0, HIT_DAMAGE},
      {"thorns from below, 6 pixels in", 'x', 40, 58, 50, 80, 0, 0, HIT_DAMAGE},
      // Corners: the triangle in the top-left or top-right half.
      {"left corner's solid half", 'L', 34, 34, 40, 40, 0, 0, HIT_BLOCK},
      {"left corner's open half", 'L', 56, 56, 62, 62, 0, 0, 0},
      {"right corner's solid half", 'R', 50, 34, 60, 40, 0, 0, HIT_BLOCK},
      {"right corner's open half", 'R', 34, 50, 40, 60, 0, 0, 0},
      // One-way floors: only the bottom edge's sweep across the top counts.
      {"landing on a one-way floor", '-', 40, 10, 50, 30, 0, 4, HIT_TOP},
      {"falling short of a one-way floor", '-', 40, 10, 50, 28, 0, 3.5f, 0},
      {"rising through a one-way floor's top", '-', 40, 10, 50, 34, 0, -4, HIT_TOP | HIT_PASS},
      {"walking inside a one-way floor", '-', 34, 40, 50, 60, 4, 0, 0},
      {"walking just above a one-way floor", '-', 40, 10, 50, 31.99f, 4, 0, 0},
      {"landing on a ladder top", 'T', 40, 10, 50, 30, 0, 4, HIT_TOP | HIT_HOLD},
      {"rising through a ladder top", 'T', 40, 10, 50, 34, 0, -4, HIT_TOP | HIT_PASS},
      // A move of exactly one cell down counts as landing on any ladder top
      // the sweep's cells hold, crossed or not.
      {"leaving a ladder top's cell by exactly 32", 'T', 40, 34, 50, 36, 0, 32, HIT_TOP},
      {"leaving a ladder top's cell by just short of 32", 'T', 40, 34, 50, 36, 0, 31.5f, 0},
      // One-way slopes: the diagonal, from above or along it.
      {"falling onto a one-way up slope", 'p', 36, 20, 44, 50, 0, 4, HIT_SLOPE_T},
      {"rising through a one-way up slope", 'p', 36, 20, 44, 56, 0, -4, HIT_PASS},
      {"walking up a one-way up slope", 'p', 36, 20, 44, 50.5f, 4, 0, HIT_SLOPE_T},
      {"walking down a one-way up slope", 'p', 44, 20, 52, 50, -4, 0, HIT_PASS},
      {"falling onto a one-way down slope", 'q', 44, 20, 52, 40, 0, 6, HIT_SLOPE_T},
      {"walking up a one-way down slope", 'q', 52, 20, 60, 50, -4, 0, HIT_SLOPE_T},
      {"walking down a one-way down slope", 'q', 44, 20, 52, 50, 4, 0, HIT_PASS},
      // Jumpers: the middle line, falling only.
      {"falling across a jumper's middle", 'J', 40, 10, 50, 46, 0, 4, HIT_JUMP},
      {"rising across a jumper's middle", 'J', 40, 10, 50, 50, 0, -4, 0},
      {"falling short of a jumper's middle", 'J', 40, 10, 50, 40, 0, 4, 0},
      // The map's edges: sides are walls, rows beyond the top and bottom
      // read as wall.
      {"left edge", '.', -0.5f, 40, 10, 50, 0, 0, HIT_BLOCK},
      {"left edge however open the map", '.', 2, 40, 10, 50, -2.5f, 0, HIT_BLOCK},
      {"right edge", '.', 80, 40, 90, 50, 6, 0, HIT_BLOCK},
      {"right edge a tenth away", '.', 80, 40, 90, 50, 5.9f, 0, 0},
      {"within 32 pixels above the map", '.', 40, -20, 50, -10, 0, 0, 0},
      {"the row above the map", '.', 40, -40, 50, -20, 0, 0, HIT_BLOCK},
      {"the row below the map", '.', 40, 90, 50, 100, 0, 0, HIT_BLOCK},
  };
  for (const auto& c : cases) {
    Map& map = Terrain(Around(c.kind));
    EXPECT_EQ(Flags(map.HitTest(c.left, c.top, c.right, c.bottom, c.dx, c.dy)), Flags(c.flags)) << c.what;
  }
}

TEST_F(TerrainHitTest, CameraStoppersAreWallsOnlyWhileTheMapIsLocked) {
  for (char marker : {'t', 'b', 'r', 'l', 'p'}) {
    Map& map = Terrain(Around('.'), Around(marker));
    EXPECT_EQ(map.HitTest(34, 34, 60, 60, 0, 0), 0) << marker;
    map.lock = 1;
    // The pit is not a stopper.
    EXPECT_EQ(map.HitTest(34, 34, 60, 60, 0, 0), marker == 'p' ? 0 : HIT_BLOCK) << marker;
  }
}

TEST_F(TerrainHitTest, HitTestAtOffsetsTheBoxFromAPosition) {
  Map& map = Terrain(Around('#'));
  EXPECT_EQ(map.HitTestAt(20, 45, -10, -5, 8, 5, 4, 0), HIT_BLOCK);
  EXPECT_EQ(map.HitTestAt(20, 45, -10, -5, 8, 5, 3.5f, 0), 0);
}

TEST_F(TerrainHitTest, ScriptedChipsCollideAsTheScriptSaysAtTheMapsFrame) {
  WriteChipSet("blink", {{1, "WALL"}},
               "function UseLua(chip) return chip == 1 end\n"
               "function GetChipType(chip, time) if time % 2 == 0 then return 'SPACE' end return '0' end\n");
  Map& map = Terrain(Around('#'));
  map.LoadChipSet("blink");
  map.frame = 0;
  EXPECT_EQ(map.HitTest(34, 34, 60, 60, 0, 0), 0);
  map.frame = 1;
  EXPECT_EQ(map.HitTest(34, 34, 60, 60, 0, 0), HIT_BLOCK);
}

TEST_F(TerrainHitTest, FarOffAndBrokenBoxesAnswerWithoutScanningForever) {
  Map& map = Terrain(Around('.'));
  EXPECT_EQ(map.HitTest(-1e12f, -1e12f, 1e12f, 1e12f, 0, 0), HIT_BLOCK);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(map.HitTest(nan, 40, nan, 50, 0, 0), 0);  // NaN compares false everywhere
  EXPECT_EQ(map.HitTest(40, 1e9f, 50, 2e9f, 0, 0), HIT_BLOCK);
}

TEST_F(TerrainHitTest, JumperAnimationsStartWhereTheSweepCrossesAJumpersMiddle) {
  Map& map = Terrain({"....", ".JJ.", "...."});
  map.StartJumperAnims(40, 70, 46, 0, 4);  // feet over both jumpers
  ASSERT_EQ(map.jumpers.size(), 2u);
  EXPECT_EQ(map.jumpers.front().col, 1);
  EXPECT_EQ(map.jumpers.front().row, 1);
  EXPECT_EQ(map.jumpers.front().frame, 0);
  EXPECT_EQ(map.jumpers.back().col, 2);
  map.StartJumperAnims(40, 50, 46, 0, 1);  // short of the middle
  EXPECT_EQ(map.jumpers.size(), 2u);
  map.StartJumperAnims(40, 50, 46, 0, 4);  // the same cell again: a second entry
  EXPECT_EQ(map.jumpers.size(), 3u);
}

}  // namespace
