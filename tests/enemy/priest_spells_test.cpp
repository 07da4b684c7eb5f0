// The Priest's four spells, each on its own: when a fire ball, an earth
// pillar, a thunder hand and a wind can hurt, where they go and when they
// end — among them a thunder hand that never gets over the player, which
// must not fly for ever.
#include <cmath>

#include "enemy/earth_hand.h"
#include "enemy/enemy_sandbox.h"
#include "enemy/priest_fire.h"
#include "enemy/thunder_hand.h"
#include "enemy/wind.h"

namespace {

class PriestSpellsTest : public EnemySandbox {
 protected:
  Map& Room() {
    Map& map = Load(Floor(71, 40));
    scrollX = 160;
    scrollY = 1888;
    playerPos = {336.0f, 2240.0f};
    thunderPassed = false;
    return map;
  }
};

TEST_F(PriestSpellsTest, AFireBallReachesItsTargetAfter45FramesAndOnlyThenBurns) {
  Map& map = Room();
  PriestFire* fire = new PriestFire(480.0f, 2048.0f, 336.0f, 2240.0f);
  for (int c = 1; c <= 54; ++c) {
    Frame(map);
    EXPECT_EQ(fire->IsHarmful(), c > 45) << c;
    EXPECT_FALSE(fire->IsHittable());
    if (c == 45) {
      EXPECT_NEAR(fire->x, 336.0f, 0.01f);
      EXPECT_NEAR(fire->y, 2240.0f, 0.01f);
      // Even overlapping the player it has done nothing so far.
      EXPECT_TRUE(fire->Overlaps(326.0f, 2208.0f, 346.0f, 2272.0f));
    }
  }
  const EnemyBox box = fire->WorldBox();
  EXPECT_NEAR(box.right - box.left, 94.0f, 0.01f) << "grown to nearly its full 96";
  Frame(map);
  EXPECT_FALSE(Listed(fire)) << "burnt out at 55 frames";
}

TEST_F(PriestSpellsTest, AnEarthPillarHurtsOnlyWhileItErupts) {
  Map& map = Room();
  EarthHand* hand = new EarthHand(false, 400.0f, 2032.0f);
  std::vector<int> harmful;
  std::vector<float> tops;
  int f = 0;
  for (; Listed(hand) && f < 400; ++f) {
    Frame(map);
    if (!Listed(hand)) break;
    EXPECT_EQ(hand->IsHarmful(), hand->IsHittable());
    if (hand->IsHarmful()) {
      harmful.push_back(f);
      tops.push_back(hand->y);
    }
  }
  EXPECT_EQ(f, 298) << "299 frames in all";
  ASSERT_EQ(harmful.size(), 30u);
  EXPECT_EQ(harmful.front(), 208);
  // Its first harmful frame still has it at the floor line (its box, 32
  // lower, under the floor); then it jumps up a stone at a time.
  EXPECT_EQ(tops[0], 2272.0f);
  EXPECT_EQ(tops[1], 2240.0f);
  EXPECT_EQ(tops.back(), 1920.0f);
  for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(std::fmod(tops[i], 64.0f), 0.0f) << "it rises in whole stones";
}

TEST_F(PriestSpellsTest, ThunderHandsStopOnceOneHasPassedThePlayerChargeAndStrikeDown) {
  Map& map = Room();
  // The Priest right of the player, facing it: the hand is flung right,
  // then swings back left over the player.
  ThunderHand* hand = new ThunderHand(false, 528.0f, 2144.0f);
  int f = 0;
  while (hand->step == ThunderHand::FLYING && f < 400) {
    Frame(map);
    ++f;
  }
  ASSERT_EQ(hand->step, ThunderHand::CHARGING);
  EXPECT_TRUE(thunderPassed);
  EXPECT_LE(hand->x, playerPos.first);
  EXPECT_GE(hand->x, playerPos.first - 41.0f * ThunderHand::TOP_SPEED);
  for (int c = 0; c < ThunderHand::CHARGE_FRAMES; ++c) Frame(map);
  ASSERT_EQ(hand->step, ThunderHand::STRIKING);
  // A thin column down from the hand.
  EXPECT_TRUE(hand->Overlaps(hand->x, hand->y + 900.0f, hand->x, hand->y + 900.0f));
  EXPECT_FALSE(hand->Overlaps(hand->x + 2.0f, hand->y + 10.0f, hand->x + 2.0f, hand->y + 10.0f));
  for (int c = 1; c < ThunderHand::STRIKE_FRAMES; ++c) Frame(map);
  EXPECT_TRUE(Listed(hand));
  Frame(map);
  EXPECT_FALSE(Listed(hand));
}

TEST_F(PriestSpellsTest, AThunderHandThatNeverPassesThePlayerGoesFarOffScreen) {
  Map& map = Room();
  // Facing right towards a player the hands can never reach (far beyond
  // the view): the hand would fly right for ever.
  playerPos = {4000.0f, 2240.0f};
  ThunderHand* hand = new ThunderHand(true, 528.0f, 2144.0f);
  float last = hand->x;
  int f = 0;
  while (Listed(hand) && f < 2000) {
    last = hand->x;
    Frame(map);
    ++f;
  }
  EXPECT_FALSE(Listed(hand)) << "still flying after " << f << " frames";
  EXPECT_FALSE(thunderPassed);
  EXPECT_GT(last + 4.8f, 480.0f + Enemy::OFF_SCREEN) << "it goes only once far off screen";
}

TEST_F(PriestSpellsTest, AWindBouncesFourTimesAndTheFifthBounceEndsIt) {
  Map& map = Room();
  // Steeply down and right across the 384-pixel band: a bounce every
  // 64 frames or so, all inside the room's x range.
  Wind* wind = new Wind(1.5f, 300.0f, 2080.0f);
  std::vector<int> bounced;
  int f = 0;
  int bounces = 0;
  while (Listed(wind) && f < 1000) {
    Frame(map);
    ++f;
    if (!Listed(wind)) break;
    EXPECT_GE(wind->y, Wind::TOP);
    EXPECT_LE(wind->y, Wind::BOTTOM);
    if (wind->bounces != bounces) bounced.push_back(f);
    bounces = wind->bounces;
  }
  EXPECT_EQ(bounced.size(), 4u) << "alive after four bounces";
  EXPECT_GT(f, bounced.back()) << "and the fifth ends it";
  EXPECT_LT(f, 1000);
}

TEST_F(PriestSpellsTest, AWindLeavingTheRoomsRangeGoes) {
  Map& map = Room();
  Wind* left = new Wind(3.14159265f, -60.0f, 2080.0f);
  Wind* right = new Wind(0.0f, 1116.0f, 2080.0f);
  Frame(map);
  EXPECT_TRUE(Listed(left));
  EXPECT_TRUE(Listed(right));
  Frame(map);
  EXPECT_FALSE(Listed(left));
  EXPECT_FALSE(Listed(right));
}

}  // namespace
