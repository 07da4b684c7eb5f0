// Walking, jumping, the jump-release cut, jumpers, dropping through one-way
// floors and the left edge of the view.
#include <gtest/gtest.h>

#include "player_sandbox.h"

namespace {

// Drives the player one frame at a time with Step, whose key set is what is held during that
// frame, and reads speed, state and position afterwards. Most tests first take a step without keys
// so that the player is settled on the ground before a jump. Holding or releasing a key is
// therefore expressed by repeating or omitting it in the next call. Speeds can be compared exactly
// because gravity adds 0.25, which a float holds without rounding.
class PlayerMovementTest : public PlayerSandbox {};

const std::vector<std::string> kFlat = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "##########", "##########",
};

TEST_F(PlayerMovementTest, HeldJumpRisesByTheFullArcAndLands) {
  Map& map = Load(kFlat);
  StandOn(8, 100);
  Step(map, {});
  ASSERT_TRUE(player->onGround);
  float ground = Y();
  std::vector<float> speeds;
  for (int i = 0; i < 5; ++i) {
    Step(map, {Input::JUMP});
    speeds.push_back(player->vy);
  }
  // The first frame keeps the full -6; gravity is added from the second frame on.
  EXPECT_EQ(speeds, (std::vector<float>{-6.0f, -5.75f, -5.5f, -5.25f, -5.0f}));
  EXPECT_EQ(player->state, AIR);
  // The rise takes about 24 frames and the fall as many, so 60 is enough. JUMP stays held because
  // releasing it would cut the rise.
  for (int i = 0; i < 60 && !player->onGround; ++i) Step(map, {Input::JUMP});
  EXPECT_TRUE(player->onGround);
  EXPECT_NEAR(Y(), ground, 0.01f);
  Step(map, {});
  EXPECT_EQ(player->state, WALK);
}

TEST_F(PlayerMovementTest, TheJumpFlagLastsOneFrameAndSoundsOnce) {
  Map& map = Load(kFlat);
  StandOn(8, 100);
  Step(map, {});
  Step(map, {Input::JUMP});
  EXPECT_TRUE(player->jumpedThisFrame);
  EXPECT_EQ(*playerFlagPtr, true);
  // The key is still held, so the flag clears by itself and not because of a release.
  Step(map, {Input::JUMP});
  EXPECT_FALSE(player->jumpedThisFrame);
}

TEST_F(PlayerMovementTest, ReleasingJumpOnTheSecondFrameEndsTheRise) {
  Map& map = Load(kFlat);
  StandOn(8, 100);
  Step(map, {});
  Step(map, {Input::JUMP});
  EXPECT_EQ(player->vy, -6.0f);
  float top = Y();
  Step(map, {});
  // The release replaces the -5.75 of a held jump with 0, so the height does not change in this
  // frame and the fall starts in the next.
  EXPECT_EQ(player->vy, 0.0f);
  EXPECT_EQ(Y(), top);
  Step(map, {});
  EXPECT_EQ(player->vy, 0.25f);
}

TEST_F(PlayerMovementTest, AJumperBounceIsNotCutByReleasingJump) {
  Map& map = Load({
      "..........", "..........", "..........", "..........", "..........",
      "..........", "..........", "..........", "....J.....", "##########",
  });
  // Dropped from above onto the jumper's middle line.
  playerPos = {4 * 32 + 16, 3 * 32};
  // The position is written directly, so the ground flag and state must be set to match a fall.
  player->onGround = false;
  player->state = AIR;
  int frames = 0;
  while (player->vy >= 0 && frames++ < 60) Step(map, {});
  ASSERT_LT(frames, 60) << "never bounced";
  EXPECT_EQ(player->vy, -8.0f);
  EXPECT_TRUE(player->springBoost);
  EXPECT_EQ(map.jumpers.size(), 1u);
  // No key is held, which would set an ordinary jump's speed to 0. After a bounce only gravity
  // acts: -8, -7.75, -7.5.
  Step(map, {});
  EXPECT_EQ(player->vy, -7.75f);
  Step(map, {});
  EXPECT_EQ(player->vy, -7.5f);
}

TEST_F(PlayerMovementTest, DownAndJumpDropThroughAOneWayFloorButNotSolidGround) {
  Map& map = Load({
      "..........", "..........", "..........", "..........", "..........",
      "..........", "-----.....", "..........", "..........", "##########",
  });
  StandOn(6, 48);
  Step(map, {});
  ASSERT_TRUE(player->onGround);
  float floor = Y();
  Step(map, {Input::DOWN});
  EXPECT_EQ(player->state, CROUCH);
  Step(map, {Input::DOWN, Input::JUMP});
  EXPECT_EQ(player->state, AIR);
  EXPECT_TRUE(player->dropThrough);
  // y grows downwards, so a larger value means that the player is already below its standing
  // height.
  EXPECT_GT(Y(), floor);
  // The keys are released for the fall, and the player must still not be caught by the floor it is
  // leaving.
  for (int i = 0; i < 60 && !player->onGround; ++i) Step(map, {});
  EXPECT_NEAR(Y(), 8 * 32 - 0.1f, 0.1f) << "lands on the ground below";

  // On solid ground the same keys leave the player crouching.
  Step(map, {});
  float ground = Y();
  Step(map, {Input::DOWN});
  Step(map, {Input::DOWN, Input::JUMP});
  EXPECT_TRUE(player->onGround);
  EXPECT_FALSE(player->dropThrough);
  EXPECT_NEAR(Y(), ground, 0.01f);
  Step(map, {Input::DOWN});
  EXPECT_EQ(player->state, CROUCH);
  EXPECT_NEAR(Y(), ground, 0.01f);
}

TEST_F(PlayerMovementTest, WalkingSpeedFacingAndBothDirectionsAtOnce) {
  Map& map = Load(kFlat);
  StandOn(8, 100);
  Step(map, {});
  Step(map, {Input::RIGHT});
  EXPECT_EQ(player->vx, 2.4f);
  EXPECT_TRUE(playerFacingRight);
  Step(map, {Input::LEFT});
  EXPECT_EQ(player->vx, -2.4f);
  EXPECT_FALSE(playerFacingRight);
  float x = X();
  // Opposite keys cancel out, and the facing stays as the last single direction left it.
  Step(map, {Input::LEFT, Input::RIGHT});
  EXPECT_EQ(player->vx, 0.0f);
  EXPECT_EQ(X(), x);
  EXPECT_FALSE(playerFacingRight);
}

TEST_F(PlayerMovementTest, TheLeftEdgeOfTheViewHoldsThePlayer) {
  Map& map = Load(kFlat);
  scrollX = 100;
  StandOn(8, 130);
  float stopped = 0;
  for (int i = 0; i < 30; ++i) {
    Step(map, {Input::LEFT});
    stopped = X();
  }
  // The limit is scrollX + 12 = 112, and the step that crosses it is not pulled back. From 130 in
  // steps of 2.4, the seventh gives 113.2 and the eighth 110.8, where the player stays.
  EXPECT_LT(stopped, 112.0f);
  EXPECT_GT(stopped, 112.0f - 2.4f);
  Step(map, {Input::LEFT});
  EXPECT_EQ(X(), stopped);
  EXPECT_EQ(player->vx, 0.0f);
}

}  // namespace
