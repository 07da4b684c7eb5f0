// The Wisp bounces like a ball, each axis on its own.
#include "enemy/enemy_sandbox.h"
#include "enemy/wisp.h"

namespace {

class WispTest : public EnemySandbox {};

TEST_F(WispTest, BouncesOffFloorAndCeilingAndKeepsItsCourse) {
  // A corridor: walls in rows 4 and 6, the wisp in row 5 (only 32 high, so
  // its 24-pixel box touches one or the other every few frames).
  std::vector<std::string> terrain(4, "");
  terrain.push_back(std::string(40, '#'));
  terrain.push_back("");
  terrain.push_back(std::string(40, '#'));
  Map& map = Load(terrain);
  Wisp* wisp = new Wisp(100.0f, 176.0f);
  ASSERT_EQ(wisp->vx, 1.5f);
  int flips = 0;
  float lastVy = wisp->vy;
  for (int f = 0; f < 40; ++f) {
    Frame(map);
    if (wisp->vy != lastVy) ++flips;
    lastVy = wisp->vy;
    EXPECT_GE(wisp->y - 12.0f, 160.0f);
    EXPECT_LE(wisp->y + 12.0f, 192.0f);
  }
  EXPECT_GT(flips, 3);
  EXPECT_FLOAT_EQ(wisp->x, 100.0f + 40 * 1.5f) << "its horizontal course is kept";
}

TEST_F(WispTest, StartsTowardsTheMiddleOfTheView) {
  Load({});
  Wisp* atCentre = new Wisp(320.0f, 100.0f);
  EXPECT_EQ(atCentre->vx, -1.5f);
  EXPECT_FALSE(atCentre->facingRight);
  EXPECT_EQ(atCentre->vy, 1.5f);
}

TEST_F(WispTest, ACornerReversesBoth) {
  Map& map = Load({"", "", "", "", ".........#", ".........#", "##########"});
  Wisp* wisp = new Wisp(275.0f, 179.0f);  // a pixel from the wall and from the floor
  wisp->vx = wisp->vy = 1.5f;
  Frame(map);
  EXPECT_LT(wisp->vx, 0.0f);
  EXPECT_LT(wisp->vy, 0.0f);
}

}  // namespace
