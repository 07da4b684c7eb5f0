// MoveBody: walking over slopes and one-way floors, stepping off ledges,
// landing, passing up through one-way floors and dropping through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terrain_fixture.h"

namespace {

// A 20 x 30 body standing on (x, feet), moved as the player moves itself:
// MoveBody with its velocity, then the displacement added.
struct Body {
  float x, feet;
  bool onGround = true, dropThrough = false;
  float left() const { return x - 10; }
  float right() const { return x + 10; }
  float top() const { return feet - 30; }
  Displacement Move(Map& map, float vx, float vy) {
    Displacement d = map.MoveBody(onGround, dropThrough, left(), top(), right(), feet, vx, vy);
    x += d.dx;
    feet += d.dy;
    return d;
  }
  bool Embedded(Map& map) const { return (map.HitTest(left(), top(), right(), feet, 0, 0) & HIT_BLOCK) != 0; }
};

constexpr float WALK = 2.4f, GRAVITY = 0.25f;

class TerrainMoveTest : public TerrainSandbox {};

TEST_F(TerrainMoveTest, WalksUpARisingSlopeAtTwoThirdsPace) {
  Map& map = Terrain({"........", "........", "..../###", "########"});
  Body body{100, 95.99f};
  // The first step into the slope is shorter and lifted.
  Displacement first{};
  while (body.right() + WALK < 128) body.Move(map, WALK, 0);
  first = body.Move(map, WALK, 0);
  EXPECT_GE(first.dx, WALK * 2 / 3);
  EXPECT_LT(first.dx, WALK);
  EXPECT_LT(first.dy, 0);
  for (int frame = 0; frame < 60 && body.right() < 200; ++frame) {
    body.Move(map, WALK, 0);
    ASSERT_TRUE(body.onGround) << frame;
    ASSERT_FALSE(body.Embedded(map)) << frame;
  }
  EXPECT_NEAR(body.feet, 64, 0.5f);  // up on the block
}

TEST_F(TerrainMoveTest, WalksDownAFallingSlopeWithoutLeavingTheGround) {
  Map& map = Terrain({"........", "........", "###\\....", "########"});
  Body body{40, 63.99f};
  for (int frame = 0; frame < 60; ++frame) {
    body.Move(map, WALK, 0);
    ASSERT_TRUE(body.onGround) << frame << " at " << body.x;
    ASSERT_FALSE(body.Embedded(map)) << frame;
  }
  EXPECT_NEAR(body.feet, 96, 0.5f);
  // And back up it, walking left.
  for (int frame = 0; frame < 60; ++frame) {
    body.Move(map, -WALK, 0);
    ASSERT_TRUE(body.onGround) << frame;
    ASSERT_FALSE(body.Embedded(map)) << frame;
  }
  EXPECT_NEAR(body.feet, 64, 0.5f);
}

TEST_F(TerrainMoveTest, SteppingOffALedgeLeavesTheGroundWithoutFalling) {
  Map& map = Terrain({"......", "......", "###...", "......"});
  Body body{80, 63.99f};
  Displacement d{};
  int frames = 0;
  while (body.onGround && frames++ < 20) d = body.Move(map, WALK, 0);
  EXPECT_FALSE(body.onGround);
  EXPECT_GT(body.left(), 96 - WALK - 4);  // the probe reaches |dx| + 4 below
  EXPECT_FLOAT_EQ(d.dx, WALK);
  EXPECT_EQ(d.dy, 0);
}

TEST_F(TerrainMoveTest, StopsWithinA512thOfTheMoveFromAWall) {
  Map& map = Terrain({"......", "......", "...#..", "######"});
  Body body{80, 95.99f};
  Displacement d = body.Move(map, 8, 0);
  EXPECT_LT(body.right(), 96);
  EXPECT_GE(body.right(), 96 - 8.0f / 512);
  EXPECT_LT(d.dx, 8);
  // Falling onto the floor in the air: the landing.
  Body faller{40, 80, false};
  d = faller.Move(map, 0, 8);
  EXPECT_FALSE(faller.onGround);
  d = faller.Move(map, 0, 8);
  EXPECT_TRUE(faller.onGround);
  EXPECT_LT(faller.feet, 96);
  EXPECT_GE(faller.feet, 96 - 8.0f / 512);
}

TEST_F(TerrainMoveTest, AThornBlockStopsABodySixPixelsInWhereItHurts) {
  Map& map = Terrain({"......", "......", "...X..", "######"});
  Body body{70, 95.99f};
  for (int frame = 0; frame < 20; ++frame) body.Move(map, WALK, 0);
  EXPECT_LT(body.right(), 96 + 6);
  EXPECT_GT(body.right(), 96 + 6 - 0.01f);
  EXPECT_TRUE(map.HitTest(body.left(), body.top(), body.right(), body.feet, WALK, 1) & HIT_DAMAGE);
  EXPECT_FALSE(map.HitTest(body.left(), body.top(), body.right(), body.feet, 0, 0) & HIT_DAMAGE);
}

TEST_F(TerrainMoveTest, JumpsUpThroughAOneWayFloorAndLandsOnIt) {
  Map& map = Terrain({"......", "......", "..--..", "......", "######"});
  Body body{80, 127.99f};
  float vy = -6;
  body.onGround = false;
  bool passed = false;
  for (int frame = 0; frame < 120 && !body.onGround; ++frame) {
    if (map.HitTest(body.left(), body.top(), body.right(), body.feet, 0, vy) == (HIT_TOP | HIT_PASS)) passed = true;
    vy = body.Move(map, 0, vy).dy + GRAVITY;
    if (passed && body.dropThrough) {
      EXPECT_LT(body.feet, 64 + 1) << frame;
    }
  }
  EXPECT_TRUE(passed);
  EXPECT_TRUE(body.onGround);
  EXPECT_FALSE(body.dropThrough);
  EXPECT_NEAR(body.feet, 64, 0.05f);  // on the floor, not back on the ground
  // It walks along the floor.
  for (int frame = 0; frame < 5; ++frame) body.Move(map, WALK, 0);
  EXPECT_TRUE(body.onGround);
  EXPECT_NEAR(body.x, 80 + 5 * WALK, 0.01f);
  EXPECT_NEAR(body.feet, 64, 0.05f);
}

TEST_F(TerrainMoveTest, DroppingThroughAOneWayFloorFallsToTheGroundBelow) {
  Map& map = Terrain({"......", "......", "..--..", "......", "######"});
  Body body{80, 63.99f, false, true};  // the player's drop: off the ground, dropping
  float vy = 1;
  for (int frame = 0; frame < 60 && !body.onGround; ++frame) vy = body.Move(map, 0, vy).dy + GRAVITY;
  EXPECT_TRUE(body.onGround);
  EXPECT_NEAR(body.feet, 128, 0.05f);
}

TEST_F(TerrainMoveTest, WalksOverOneWaySlopesAndFloors) {
  Map& map = Terrain({"............", "............", "..p-----q...", ".p.......q..", "############"});
  Body body{20, 127.99f};
  float onFloor = 0;  // the feet's height along the plank floor
  while (body.x < 340) {
    body.Move(map, WALK, 0);
    ASSERT_TRUE(body.onGround) << body.x << ", " << body.feet;
    if (body.x < 200) onFloor = body.feet;
  }
  EXPECT_NEAR(onFloor, 64, 0.05f);
  EXPECT_NEAR(body.feet, 128, 0.5f);  // up the plank slope, along the floor and down again
}

TEST_F(TerrainMoveTest, AGroundedMoveDownwardsStopsOnTheFloorNotInIt) {
  // The player's drop attempt on solid ground: on the ground, moving 3 down.
  Map& map = Terrain({"....", "....", "####"});
  Body body{50, 63.5f};
  body.Move(map, WALK, 3);
  EXPECT_TRUE(body.onGround);
  EXPECT_FALSE(body.Embedded(map));
  EXPECT_LT(body.feet, 64);
  const float x = body.x;
  body.Move(map, WALK, 0);
  EXPECT_FLOAT_EQ(body.x, x + WALK);  // still free to walk
}

TEST_F(TerrainMoveTest, LockedStoppersHoldBodiesLikeWalls) {
  Map& map = Terrain({"........", "........", "........", "########"}, {"......l.", "......l.", "......l.", "........"});
  Body body{150, 95.99f};
  body.Move(map, WALK, 0);
  EXPECT_FLOAT_EQ(body.x, 150 + WALK);
  map.lock = 1;
  for (int frame = 0; frame < 20; ++frame) body.Move(map, WALK, 0);
  EXPECT_LT(body.right(), 192);
  EXPECT_GT(body.right(), 190);
}

TEST_F(TerrainMoveTest, MoveBodyAtOffsetsTheBoxFromAPosition) {
  Map& map = Terrain({"......", "......", "######"});
  bool onGround = false, dropThrough = false;
  Displacement d = map.MoveBodyAt(onGround, dropThrough, 50, 40, -10, -20, 10, 20, 0, 8);
  EXPECT_TRUE(onGround);
  EXPECT_LT(40 + d.dy + 20, 64);
  EXPECT_GE(40 + d.dy + 20, 64 - 8.0f / 512);
}

}  // namespace
