// Ladders: the grab window, walking to the ladder's centre, climbing up to
// the top and stepping off it, climbing down from a ladder top, letting go.
#include <gtest/gtest.h>

#include <cmath>

#include "player_sandbox.h"

namespace {

class PlayerLadderTest : public PlayerSandbox {};

// A ladder in column 4 from the ground up to a ladder top in row 4, with a
// floor to its right at the same height.
const std::vector<std::string> kLadder = {
    "..........", "..........", "..........", "..........", "....T#####",
    "....H.....", "....H.....", "....H.....", "##########", "##########",
};

TEST_F(PlayerLadderTest, TheGrabWindowAndWalkingToTheCentre) {
  struct Case {
    int offset;         // x mod 32 where UP is first held
    int walkingFrames;  // frames walked towards the centre before climbing
  };
  for (const Case& c : {Case{16, 0}, Case{14, 0}, Case{18, 0}, Case{13, 1}, Case{19, 1}, Case{10, 2}, Case{22, 2}, Case{6, 4}}) {
    SCOPED_TRACE(c.offset);
    Map& map = Load(kLadder);
    StandOn(8, static_cast<float>(4 * 32 + c.offset));
    Step(map, {});
    int walked = 0;
    while (player->state != CLIMB && walked < 10) {
      Step(map, {Input::UP});
      if (player->state != CLIMB) {
        ++walked;
        EXPECT_EQ(player->state, WALK);
        EXPECT_EQ(player->vx, c.offset < 16 ? 2.4f : -2.4f);
      }
    }
    EXPECT_EQ(walked, c.walkingFrames);
    EXPECT_EQ(X(), 4 * 32 + 16) << "snapped to the centre";
    EXPECT_FALSE(player->onGround);
    Clear();
  }
}

TEST_F(PlayerLadderTest, ClimbingToTheTopSnapsTheFeetAndStands) {
  Map& map = Load(kLadder);
  StandOn(8, 4 * 32 + 16);
  Step(map, {});
  int frames = 0;
  do {
    Step(map, {Input::UP});
    if (player->state == CLIMB) {
      EXPECT_EQ(player->vy, -2.0f);
    }
  } while (player->state == CLIMB && ++frames < 200);
  ASSERT_LT(frames, 200);
  EXPECT_EQ(player->state, STAND);
  EXPECT_TRUE(player->onGround);
  EXPECT_EQ(player->vy, 0.0f);
  // Feet on a 16-pixel line, minus 0.1.
  float feet = Y() + 0.1f;
  EXPECT_NEAR(feet, 16 * std::round(feet / 16), 0.001f) << Y();
  EXPECT_LE(Y() + 32, 4 * 32.0f) << "standing on the ladder top";
  // And the player walks off onto the floor beside it.
  for (int i = 0; i < 20; ++i) Step(map, {Input::RIGHT});
  EXPECT_TRUE(player->onGround);
  EXPECT_GT(X(), 5 * 32);
  EXPECT_NEAR(Y(), 3 * 32 - 0.1f, 0.5f);
}

TEST_F(PlayerLadderTest, DownOnALadderTopClimbsDownToTheGround) {
  Map& map = Load(kLadder);
  StandOn(4, 4 * 32 + 15);
  Step(map, {});
  ASSERT_TRUE(player->onGround);
  Step(map, {Input::DOWN});
  EXPECT_EQ(player->state, CLIMB);
  EXPECT_EQ(X(), 4 * 32 + 16);
  int frames = 0;
  while (player->state == CLIMB && frames++ < 200) Step(map, {Input::DOWN});
  ASSERT_LT(frames, 200);
  EXPECT_EQ(player->state, STAND);
  for (int i = 0; i < 5; ++i) Step(map, {});
  EXPECT_TRUE(player->onGround);
  EXPECT_NEAR(Y(), 7 * 32 - 0.1f, 0.5f);
}

TEST_F(PlayerLadderTest, UpInTheAirSteersToTheLadderAndGrabsIt) {
  Map& map = Load(kLadder);
  StandOn(8, 4 * 32 + 4);
  Step(map, {});
  Step(map, {Input::JUMP});
  int frames = 0;
  while (player->state != CLIMB && frames++ < 30) {
    Step(map, {Input::JUMP, Input::UP});
    if (player->state != CLIMB) {
      EXPECT_EQ(player->vx, 2.4f) << "steered towards the centre";
    }
  }
  ASSERT_EQ(player->state, CLIMB);
  EXPECT_EQ(X(), 4 * 32 + 16);
  EXPECT_EQ(player->vy, 0.0f);
  EXPECT_FALSE(player->onGround);
}

TEST_F(PlayerLadderTest, JumpLetsGoOfTheLadder) {
  Map& map = Load(kLadder);
  StandOn(8, 4 * 32 + 16);
  Step(map, {});
  for (int i = 0; i < 20; ++i) Step(map, {Input::UP});
  ASSERT_EQ(player->state, CLIMB);
  float y = Y();
  Step(map, {Input::JUMP});
  EXPECT_EQ(player->state, AIR);
  Step(map, {});
  Step(map, {});
  EXPECT_GT(Y(), y) << "falls";
}

TEST_F(PlayerLadderTest, AThrowFromALadderNeedsOnly250) {
  struct Case {
    bool onLadder;
    int power;
    bool throws;
  };
  for (const Case& c : {Case{true, 250, true}, Case{true, 249, false}, Case{false, 250, false},
                        Case{false, 251, true}}) {
    SCOPED_TRACE(std::to_string(c.onLadder) + " " + std::to_string(c.power));
    Map& map = Load(kLadder);
    StandOn(8, 4 * 32 + 16);
    Step(map, {});
    if (c.onLadder)
      for (int i = 0; i < 10; ++i) Step(map, {Input::UP});
    player->power = c.power;
    Step(map, {Input::ATTACK});
    EXPECT_EQ(player->power, c.throws ? c.power - 250 : c.power);
    if (c.throws) {
      EXPECT_EQ(player->state, c.onLadder ? CLIMB_ATTACK : ATTACK);
      // The throw ends after 24 frames; a climber goes back to its ladder.
      for (int i = 0; i < 24; ++i) Step(map, {});
      EXPECT_EQ(player->state, c.onLadder ? CLIMB : WALK);
    }
    Clear();
  }
}

}  // namespace
