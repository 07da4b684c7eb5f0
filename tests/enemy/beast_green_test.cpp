// The BeastGreen turns at ledges and walls, follows slopes down, and hops
// when it appears over open air.
#include "enemy/beast_green.h"
#include "enemy/enemy_sandbox.h"

namespace {

class BeastGreenTest : public EnemySandbox {};

TEST_F(BeastGreenTest, TurnsAtTheLedgeNeverWalkingOff) {
  Map& map = Load({"", "", "", "", "", "", "", "", "", "", "##########"});
  BeastGreen* beast = new BeastGreen(5 * 32.0f, 9 * 32.0f);
  beast->facingRight = true;
  float farthest = 0.0f;
  for (int f = 0; f < 300; ++f) {
    Frame(map);
    farthest = std::max(farthest, beast->x);
  }
  EXPECT_GE(farthest, 9 * 32.0f + 12.0f);
  EXPECT_LE(farthest, 9 * 32.0f + 22.0f);
  EXPECT_NEAR(beast->y, 9 * 32.0f, 0.5f);
}

TEST_F(BeastGreenTest, WalksDownASlopeButTurnsAtAStep) {
  // Ground on row 8 to column 7, a slope down in column 8, ground on row 9
  // beyond; a one-cell wall at column 15.
  Map& map = Load({"", "", "", "", "", "", "", "", "########\\", "........#######.....",
                   "...............#####"});
  BeastGreen* beast = new BeastGreen(5 * 32.0f, 7 * 32.0f);
  beast->facingRight = true;
  float lowest = beast->y;
  float farthest = 0.0f;
  for (int f = 0; f < 200; ++f) {
    Frame(map);
    lowest = std::max(lowest, beast->y);
    farthest = std::max(farthest, beast->x);
  }
  EXPECT_GT(lowest, 7 * 32.0f + 16.0f) << "went down the slope";
  EXPECT_LT(farthest, 15 * 32.0f) << "turned at the step";
  EXPECT_FALSE(beast->facingRight);
}

TEST_F(BeastGreenTest, HopsWhenItAppearsOverOpenAir) {
  Load(Floor(12));
  BeastGreen* beast = new BeastGreen(5 * 32.0f, 5 * 32.0f);
  EXPECT_FALSE(beast->onGround);
  EXPECT_EQ(beast->vy, -3.0f);
  EXPECT_EQ(beast->x, 5 * 32.0f + 16.0f);
}

}  // namespace
