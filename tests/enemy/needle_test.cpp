// The Needle: it falls only for a player passing beneath, shakes, breaks on
// the ground and can no longer hurt; one torch breaks it.
#include "enemy/enemy_sandbox.h"
#include "enemy/needle.h"

namespace {

// Follows the Needle from waiting through shaking and falling to broken, driven only by where
// playerPos is put, and checks separately that a single torch breaks it.
class NeedleTest : public EnemySandbox {};

TEST_F(NeedleTest, FallsOnlyForAPlayerPassingBeneathWithin48Pixels) {
  Map& map = Load(Floor(12));
  struct Case {
    float dx, dy;
    bool falls;
  };
  // Both limits are exclusive: 47.9 pixels to either side triggers it and 48 does not, and the
  // player must be more than 32 pixels below, so 32 fails and 32.5 works.
  for (const Case& c : {Case{47.9f, 100.0f, true}, Case{-47.9f, 100.0f, true}, Case{48.0f, 100.0f, false},
                        Case{0.0f, 32.0f, false}, Case{0.0f, 32.5f, true}}) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    Needle* needle = new Needle(200.0f, 96.0f);
    playerPos = {200.0f + c.dx, 96.0f + c.dy};
    Frame(map);
    EXPECT_EQ(needle->state, c.falls ? Needle::SHAKING : Needle::WAITING);
    Clear();
  }
}

TEST_F(NeedleTest, ShakesHalfASecondFallsAndBreaksHarmlessOnTheGround) {
  Map& map = Load(Floor(12));
  Needle* needle = new Needle(200.0f, 96.0f);
  playerPos = {200.0f, 300.0f};
  Frame(map);
  // The frame before this one started the shaking, so these 30 are the shake itself.
  for (int i = 0; i < 30; ++i) Frame(map);
  EXPECT_EQ(needle->state, Needle::FALLING);
  int frames = 0;
  while (needle->state == Needle::FALLING && frames < 200) {
    Frame(map);
    ++frames;
  }
  ASSERT_EQ(needle->state, Needle::BROKEN);
  EXPECT_GE(needle->y, 11 * 32.0f - 32.0f) << "stopped with the ground under it";
  Frame(map);
  Player* player = new Player();
  // The player is put right on the pieces, so distance cannot be the reason it keeps its life.
  playerPos = {needle->x, needle->y};
  HurtPlayerOnContact(*player);
  EXPECT_EQ(player->life, Player::START_LIFE) << "the pieces cannot hurt";
  // The needle may leave the list on any of these frames, so only Listed is asked about it and its
  // fields are no longer read.
  for (int i = 0; i < 40 && Listed(needle); ++i) Frame(map);
  EXPECT_FALSE(Listed(needle)) << "gone after 40 frames";
}

TEST_F(NeedleTest, OneTorchBreaksIt) {
  Load(Floor(12));
  Needle* needle = new Needle(200.0f, 96.0f);
  new Attack(Attack::TORCH, {200.0f, 96.0f}, true);
  StrikeEnemies();
  EXPECT_FALSE(needle->alive);
}

}  // namespace
