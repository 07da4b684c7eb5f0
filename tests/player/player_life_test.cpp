// Life: thorns, invincibility, the knock-back, getting up or dying, and the
// blink and the gauge refill of drawing.
#include <gtest/gtest.h>

#include "player_sandbox.h"

namespace {

// Follows a hit from the lost life point through knock-back to recovery or death, then checks what
// drawing does. The timing tests advance whole frames with Step, while the others set the player's
// fields by hand and call Hurt, Update or ChooseFrame directly, so that one rule is seen at a
// time. The invincibility counter links both halves: it blocks further hits and also decides which
// frames are drawn, and the gauge refills only on drawn frames.
class PlayerLifeTest : public PlayerSandbox {};

// The thorns fill columns 6 to 11 just above the ground, from x = 192. The open columns to their
// left give the tests a place to stand unhurt.
const std::vector<std::string> kThorns = {
    "............", "............", "............", "............", "............",
    "............", "............", "......^^^^^^", "############", "############",
};

TEST_F(PlayerLifeTest, ThornsHurtOnceUntilInvincibilityEnds) {
  Map& map = Load(kThorns);
  StandOn(8, 120);
  Step(map, {});
  int frames = 0;
  while (player->life == 6 && frames++ < 60) Step(map, {Input::RIGHT});
  ASSERT_EQ(player->life, 5) << "walked into the thorns";
  EXPECT_EQ(player->state, HURT);
  // Invincibility counts upwards from 1, and 0 means that the player can be hurt.
  EXPECT_EQ(player->invincible, 1);
  EXPECT_EQ(player->vy, -3.0f);
  EXPECT_TRUE(player->actionLock);
  EXPECT_EQ(player->vx, -2.0f) << "knocked back against the facing";
  // Standing in the thorns costs nothing more while invincible...
  playerPos.first = 8 * 32 + 16;
  // The hit left the counter at 1, so 78 steps bring it to 79, its last protected value.
  for (int i = 0; i < 78; ++i) Step(map, {});
  EXPECT_EQ(player->life, 5);
  EXPECT_EQ(player->invincible, 79);
  // ... and one point again as soon as it ends.
  Step(map, {});
  // The counter ends and the thorns strike within the same step, so the test sees 1 again and
  // never a 0 between the two hits.
  EXPECT_EQ(player->invincible, 1);
  EXPECT_EQ(player->life, 4);
}

TEST_F(PlayerLifeTest, ASurvivorGetsUpAfter40FramesAndTheLastPointDiesAfter70) {
  struct Case {
    int life;
    int frames;  // from the hit to the change of state
    int after;
  };
  for (const Case& c : {Case{2, 40, WALK}, Case{6, 40, WALK}, Case{1, 70, DEAD}}) {
    SCOPED_TRACE(c.life);
    Map& map = Load(kThorns);
    StandOn(8, 64);
    Step(map, {});
    player->life = c.life;
    // Called directly, away from the thorns, so the frame count starts exactly at the hit and no
    // second hit can follow.
    player->Hurt();
    EXPECT_EQ(player->state, HURT);
    EXPECT_EQ(player->animCounter, 0);
    int frames = 0;
    while (player->state == HURT && frames < 100) {
      Step(map, {});
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    if (c.after == DEAD) {
      EXPECT_EQ(player->state, DEAD);
      // Life reaches 0 at the hit itself, but the player stays in HURT for 70 frames before it
      // turns DEAD. Life of 0 therefore does not yet mean the DEAD state.
      EXPECT_EQ(player->life, 0);
      // A dead player no longer moves.
      float x = X(), y = Y();
      Step(map, {Input::RIGHT, Input::JUMP});
      EXPECT_EQ(X(), x);
      EXPECT_EQ(Y(), y);
    } else {
      // It lands from the knock-back hop and stands (STAND turns WALK on the ground).
      EXPECT_TRUE(player->state == STAND || player->state == WALK) << player->state;
      EXPECT_FALSE(player->actionLock);
      EXPECT_EQ(player->life, c.life - 1);
    }
    Clear();
  }
}

TEST_F(PlayerLifeTest, AHitNeedsLifeAndNoInvincibility) {
  Map& map = Load(kThorns);
  StandOn(8, 64);
  player->invincible = 5;
  player->Hurt();
  EXPECT_EQ(player->life, 6);
  // Cleared so that only the missing life can refuse the second hit.
  player->invincible = 0;
  player->life = 0;
  player->Hurt();
  EXPECT_EQ(player->life, 0);
  EXPECT_NE(player->state, HURT);
  (void)map;
}

TEST_F(PlayerLifeTest, TheBlinkSkipsOddFramesExceptWhileHurtAndSoSkipsTheRefill) {
  struct Case {
    int state;
    int invincible;
    bool drawn;
  };
  // An odd counter hides the player, as 3 and 79 do in WALK and AIR. HURT and DEAD are drawn on
  // odd counters too.
  for (const Case& c : {Case{WALK, 0, true}, Case{WALK, 3, false}, Case{WALK, 4, true}, Case{HURT, 3, true},
                        Case{DEAD, 1, true}, Case{AIR, 79, false}}) {
    SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.invincible));
    Load(kThorns);
    player->state = c.state;
    player->invincible = c.invincible;
    player->power = 500;
    player->Update();
    // The gauge serves as the sign of drawing: a drawn frame adds 3, a skipped one leaves it at
    // 500.
    EXPECT_EQ(player->power, c.drawn ? 503 : 500);
    Clear();
  }
}

TEST_F(PlayerLifeTest, TheRefillOvershootsByLessThanAStep) {
  Load(kThorns);
  // The step of 3 is added whenever the gauge is below 1000, with no clamp afterwards: 999 becomes
  // 1002, while 1000 stays. Code that reads the gauge must accept up to 1002.
  for (auto [from, to] : {std::pair{998, 1001}, std::pair{999, 1002}, std::pair{1000, 1000}, std::pair{994, 997}}) {
    player->power = from;
    player->Update();
    EXPECT_EQ(player->power, to) << from;
  }
  player->visible = false;
  player->power = 10;
  player->Update();
  EXPECT_EQ(player->power, 10) << "a hidden player is not refilled";
}

TEST_F(PlayerLifeTest, FrameTable) {
  Load(kThorns);
  struct Case {
    int state;
    bool onGround;
    float vx, vy;
    int animCounter;
    int frame;
  };
  // The counters sit at the turns of each cycle. Walking is back at frame 2 on counter 33, and
  // climbing is back at 16 on 42. Climbing can also count backwards: -1 gives 17, the same as the
  // last part of the cycle, and must not index below it.
  const Case cases[] = {
      {WALK, true, 0, 0, 0, 0},          {WALK, true, 0, 0, 64, 1},       {STAND, true, 0, 0, 130, 0},
      {WALK, true, 2.4f, 0, 0, 2},       {WALK, true, 2.4f, 0, 6, 3},     {WALK, true, 2.4f, 0, 11, 24},
      {WALK, true, 2.4f, 0, 17, 25},     {WALK, true, 2.4f, 0, 22, 4},    {WALK, true, 2.4f, 0, 28, 5},
      {WALK, true, 2.4f, 0, 33, 2},      {CROUCH, true, 0, 0, 0, 11},     {AIR, false, 0, -3, 0, 6},
      {AIR, false, 0, 0, 0, 6},          {AIR, false, 0, 3, 0, 7},        {CLIMB, false, 0, 0, 0, 16},
      {CLIMB, false, 0, 0, 7, 17},       {CLIMB, false, 0, 0, 21, 19},    {CLIMB, false, 0, 0, 35, 17},
      {CLIMB, false, 0, 0, -1, 17},      {CLIMB, false, 0, 0, 42, 16},    {CLIMB_ATTACK, false, 0, 0, 4, 14},
      {CLIMB_ATTACK, false, 0, 0, 5, 15}, {ATTACK, true, 0, 0, 5, 8},     {ATTACK, true, 0, 0, 6, 9},
      {ATTACK, false, 0, 0, 23, 10},     {CROUCH_ATTACK, true, 0, 0, 4, 12}, {CROUCH_ATTACK, true, 0, 0, 5, 13},
      {HURT, false, 0, 0, 0, 20},        {DEAD, true, 0, 0, 0, 21},
  };
  for (const Case& c : cases) {
    player->state = c.state;
    player->onGround = c.onGround;
    player->vx = c.vx;
    player->vy = c.vy;
    player->animCounter = c.animCounter;
    EXPECT_EQ(player->ChooseFrame(), c.frame) << c.state << " counter " << c.animCounter;
  }
  // Falling at full speed: 7 for 23 frames, then 22 and 23 in turns of 6.
  player->state = AIR;
  player->onGround = false;
  player->vy = 8;
  // ChooseFrame advances this counter itself, so it is reset after the table and the loop below
  // needs no Step. Call i leaves it at i + 1: index 23 gives 24 / 6 = 4, even, for frame 22, and
  // index 29 gives 30 / 6 = 5, odd, for frame 23.
  player->fallCounter = 0;
  std::vector<int> frames;
  for (int i = 0; i < 36; ++i) frames.push_back(player->ChooseFrame());
  EXPECT_EQ(frames[22], 7);
  EXPECT_EQ(frames[23], 22);  // fallCounter 24
  EXPECT_EQ(frames[29], 23);  // fallCounter 30
  EXPECT_EQ(frames[35], 22);  // fallCounter 36
}

TEST_F(PlayerLifeTest, TheSharedPointersFollowThePlayer) {
  Load(kThorns);
  EXPECT_EQ(playerList.size(), 1u);
  EXPECT_EQ(*playerList.begin(), player);
  EXPECT_EQ(playerFacingPtr, &playerFacingRight);
  EXPECT_EQ(playerVelocityPtr, &player->velocity);
  EXPECT_EQ(playerFlagPtr, &player->jumpedThisFrame);
  // Written through vx and read through the shared pointer, which shows that vx is the same
  // storage as the first half of velocity.
  player->vx = 1.5f;
  EXPECT_EQ(playerVelocityPtr->first, 1.5f);
  player->state = CLIMB;
  EXPECT_EQ(GetPlayerState(), CLIMB);
  // From here on only the globals are read, as the player has left the list. The pointers into it
  // must become null, or their readers would follow them into a deleted object.
  Clear();
  EXPECT_TRUE(playerList.empty());
  EXPECT_EQ(GetPlayerState(), 0);
  EXPECT_EQ(playerVelocityPtr, nullptr);
  EXPECT_EQ(playerFlagPtr, nullptr);
}

}  // namespace
