// Stage 1 as built from our sources, drawn and walked over: the map code
// against real content rather than tiny fixtures.
#include <gtest/gtest.h>

#include <algorithm>

#include "map/map_sub.h"
#include "map_sandbox.h"

namespace {

class StageOneTerrainTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    if (HasFatalFailure()) return;
    map_ = new Map(false);
    ASSERT_FALSE(map_->OpenMap("stage1_1"));
    scrollX = scrollY = 0;
  }
  static void DrawFrame() {
    platform::ClearScreen();
    RunSprites();
  }
  Map* map_ = nullptr;
};

TEST_F(StageOneTerrainTest, TheGroundMovesWithTheScrollPixelForPixel) {
  // Row 12 (screen y 384-416 with the camera at the top) is solid ground
  // over the first forty columns; the background moves at its own pace
  // but is covered there.
  DrawFrame();
  std::vector<uint32_t> atZero;
  for (int x = 0; x < 640; ++x) atZero.push_back(platform::ReadPixel(x, 400));
  scrollX = 33;
  DrawFrame();
  for (int x = 0; x + 33 < 640; ++x) ASSERT_EQ(platform::ReadPixel(x, 400), atZero[static_cast<size_t>(x + 33)]) << x;
  // Some of the picture is chips and some background: not one colour.
  EXPECT_NE(platform::ReadPixel(10, 10), platform::ReadPixel(10, 400));
}

TEST_F(StageOneTerrainTest, APlayerSizedBodyWalksOverTheHillAndTheArchToThePillar) {
  // The player's body box around (x, y): 22 wide, feet at y + 32.
  float x = 112, y = 383.9f - 32, vy = 0;
  bool onGround = true, dropThrough = false;
  float highestFeet = y + 32;
  for (int frame = 0; frame < 600; ++frame) {
    if (!onGround) vy = std::min(vy + 0.25f, 8.0f);
    Displacement d = map_->MoveBody(onGround, dropThrough, x - 11, y - 30, x + 11, y + 32, 2.4f, onGround ? 0 : vy);
    x += d.dx;
    y += d.dy;
    vy = d.dy;
    ASSERT_FALSE(map_->HitTest(x - 11, y - 30, x + 11, y + 32, 0, 0) & HIT_BLOCK) << frame << " at " << x << ", " << y;
    highestFeet = std::min(highestFeet, y + 32);
  }
  EXPECT_LE(highestFeet, 320.5f);  // up on the hill
  EXPECT_NEAR(x + 11, 928, 0.1f);  // held by the stone pillar
  EXPECT_LT(x + 11, 928);
  EXPECT_TRUE(onGround);
  EXPECT_NEAR(y + 32, 384, 0.1f);
}

}  // namespace
