// A thrown torch: its arc, launching through terrain, one-way floors, the
// fire it lands as, leaving the view, and the live-throw count.
#include <cmath>

#include "attack_sandbox.h"

namespace {

// Flies torches over small scratch maps by calling Fly directly, so no enemy and no sprite pass
// interferes unless a test runs one. A torch enters the attack list when it is created and stays
// there after it dies, until RunSprites or Clear deletes it. That is why a dead torch can still be
// read, and why two listed attacks mean the torch plus the fire it left, while one means no fire.
class AttackFlightTest : public AttackSandbox {};

const std::string OPEN(20, '.');
const std::string FLOOR(20, '#');

// Flies `torch` until it dies (at most `limit` frames); the frames flown.
int FlyUntilGone(Attack* torch, Map& map, int limit = 300) {
  // Returns -1 when the torch outlives the limit. The callers here ignore the result and look at
  // the attack list instead.
  for (int frame = 1; frame <= limit; ++frame) {
    torch->Fly(map);
    if (!torch->alive) return frame;
  }
  return -1;
}

TEST_F(AttackFlightTest, ATorchStartsUpAndForwardAndFallsByAFifthOfAPixelAFrame) {
  Map& map = Load({});
  for (bool right : {true, false}) {
    Attack* torch = new Attack(Attack::TORCH, {300.0f, 200.0f}, right);
    EXPECT_EQ(torch->vx, right ? 2.5f : -2.5f);
    EXPECT_EQ(torch->vy, -3.5f);
    EXPECT_TRUE(torch->launching);
    EXPECT_EQ(torch->left, -12.0f);
    EXPECT_EQ(torch->bottom, 12.0f);
    torch->Fly(map);
    EXPECT_FLOAT_EQ(torch->x, right ? 302.5f : 297.5f);
    // The move uses the old speed and gravity comes after it: 200 - 3.5 = 196.5, and only then
    // does vy become -3.5 + 0.2 = -3.3.
    EXPECT_FLOAT_EQ(torch->y, 196.5f);
    EXPECT_FLOAT_EQ(torch->vy, -3.3f);
  }
  EXPECT_EQ(liveThrows, 2);
  Clear();
  EXPECT_EQ(liveThrows, 0) << "a deleted torch leaves the count";
}

TEST_F(AttackFlightTest, ATorchThrownFromInsideTerrainFliesOnUntilItHasRisenClear) {
  // A block at column 3 of row 11, the floor below it.
  std::vector<std::string> rows(11, OPEN);
  rows.push_back("...#................");
  rows.push_back(FLOOR);
  for (bool launched : {true, false}) {
    SCOPED_TRACE(launched ? "thrown" : "already flying");
    Map& map = Load(rows);
    Attack* torch = new Attack(Attack::TORCH, {112.0f, 368.0f}, true);
    // The constructor sets this flag, so clearing it makes the start inside the block the only
    // difference that kills the torch.
    torch->launching = launched;
    torch->Fly(map);
    EXPECT_EQ(torch->alive, launched) << "inside the block";
    if (launched) {
      FlyUntilGone(torch, map);
      ASSERT_EQ(Attacks().size(), 2u);
      const Attack* fire = Attacks().back();
      EXPECT_GT(fire->x, 128.0f) << "past the block";
      EXPECT_NEAR(fire->y + 12.0f, 384.0f, 8.0f) << "on the floor";
    }
    Clear();
  }
}

TEST_F(AttackFlightTest, ATorchRisesThroughAOneWayFloorAndLandsOnItComingDown) {
  std::vector<std::string> rows(8, OPEN);
  rows.push_back(std::string(20, '-'));  // its top at y = 256
  Map& map = Load(rows);
  // The box starts at 258 to 282, below the floor's top line. The rise adds up 3.5 + 3.3 + ... +
  // 0.1 = 32.4 pixels, which lifts the bottom edge to about 249.6.
  Attack* torch = new Attack(Attack::TORCH, {100.0f, 270.0f}, true);
  float highest = torch->y;
  bool crossed = false;
  for (int frame = 0; frame < 100 && torch->alive; ++frame) {
    torch->Fly(map);
    // Latched, because the contact has to be remembered after the frame in which it is reported.
    crossed = crossed || torch->passContact;
    highest = std::min(highest, torch->y);
  }
  EXPECT_TRUE(crossed) << "the rise crossed the floor from below";
  EXPECT_LT(highest + 12.0f, 256.0f) << "the whole torch came up above the floor";
  ASSERT_FALSE(torch->alive);
  ASSERT_EQ(Attacks().size(), 2u);
  const Attack* fire = Attacks().back();
  EXPECT_EQ(fire->kind, Attack::FIRE);
  // Terrain is tested a move ahead, so the torch stops just short of it.
  EXPECT_NEAR(fire->y + 12.0f, 256.0f, 4.0f) << "the torch lands on the floor's top";
}

TEST_F(AttackFlightTest, ALandingTorchBecomesTheFirstFireOfTheThrowWhereItIs) {
  std::vector<std::string> rows(12, OPEN);
  rows.push_back(FLOOR);
  Map& map = Load(rows);
  Attack* torch = new Attack(Attack::TORCH, {100.0f, 340.0f}, false);
  FlyUntilGone(torch, map);
  ASSERT_EQ(Attacks().size(), 2u);
  auto* fire = dynamic_cast<TorchSub*>(Attacks().back());
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->x, torch->x);
  EXPECT_EQ(fire->y, torch->y);
  EXPECT_EQ(fire->spread, TorchSub::SPREADS);
  // Holds although this torch was thrown to the left: the fire does not take over the direction.
  EXPECT_TRUE(fire->facing);
  EXPECT_EQ(fire->left, -12.0f);
  EXPECT_EQ(fire->top, 0.0f);
  EXPECT_EQ(fire->right, 12.0f);
  EXPECT_EQ(fire->bottom, 16.0f);
  EXPECT_EQ(liveThrows, 1) << "until the sprite pass deletes the torch";
  RunSprites();
  EXPECT_EQ(liveThrows, 0) << "a fire is not a throw in flight";
}

TEST_F(AttackFlightTest, ATorchMoreThan32PixelsOutOfViewIsGone) {
  // The view covers 320 to 960 across and 320 to 800 down, so a margin of 32 gives the limits 288,
  // 992, 288 and 832 used below.
  scrollX = scrollY = 320;
  struct Case {
    const char* name;
    float x, y;
    bool right;
  };
  for (const Case& c : {Case{"right", 980, 400, true}, Case{"left", 300, 400, false}, Case{"top", 500, 300, true},
                        Case{"bottom", 500, 820, true}}) {
    SCOPED_TRACE(c.name);
    // A large open map, the view in its middle.
    Map& map = Load({}, 60, 40);
    Attack* torch = new Attack(Attack::TORCH, {c.x, c.y}, c.right);
    auto outside = [](const Attack* a) {
      return a->x < 288.0f || a->x > 992.0f || a->y < 288.0f || a->y > 832.0f;
    };
    for (int frame = 0; frame < 300 && torch->alive; ++frame) {
      torch->Fly(map);
      // Compared on each frame, so dying too early fails as well as dying too late. The right-hand
      // case is at 990 after four frames and at 992.5, outside, after the fifth.
      EXPECT_EQ(torch->alive, !outside(torch)) << "frame " << frame;
    }
    EXPECT_FALSE(torch->alive);
    EXPECT_EQ(Attacks().size(), 1u) << "nothing was left behind";
    Clear();
  }
}

}  // namespace
