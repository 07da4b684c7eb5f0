// The Buffalo: its walk in through anything, the choice between a charge
// and a rock, the charge ending at a wall, the rock's aim, and a boss that
// is never cleared off screen.
#include <cmath>

#include "enemy/buffalo_rock.h"
#include "enemy/enemy_sandbox.h"

namespace {

class BuffaloTest : public EnemySandbox {
 protected:
  // A room with a floor on row 12 (feet at 384) and walls at columns 0
  // and 29; the boss standing on the floor.
  Enemy* Room(Map*& map, float x = 600.0f) {
    std::vector<std::string> terrain = Floor(12, 30);
    for (auto& row : terrain) row[0] = row[29] = '#';
    map = &Load(terrain);
    scrollX = 160;
    return new Enemy(PRIORITY_ENEMY, KIND_BUFFALO, x, 351.9f - 32.0f);  // as the entrance places it
  }
  // The attack chosen at the end of a pacing round.
  static int NextAttack(Map& map, Enemy* boss) {
    boss->mode = 0;
    boss->counter = 239;
    Frame(map);
    return boss->mode;
  }
};

TEST_F(BuffaloTest, WalksInThroughAnythingThenPaces) {
  Map* map;
  Enemy* boss = Room(map, 29 * 32.0f + 16.0f);  // inside the right wall
  EXPECT_EQ(boss->life, 15);
  EXPECT_FALSE(boss->facingRight);
  for (int i = 0; i < 200; ++i) Frame(*map);
  EXPECT_FLOAT_EQ(boss->x, 29 * 32.0f + 16.0f - 200.0f);
  EXPECT_EQ(boss->mode, 12);
  Frame(*map);
  EXPECT_EQ(boss->mode, 0) << "pacing after 200 frames";
}

TEST_F(BuffaloTest, ChargesAFarOrClimbingPlayerAndThrowsAtANearOne) {
  struct Case {
    float distance;
    bool climbing;
    int mode;
  };
  for (const Case& c : {Case{200.0f, false, 1}, Case{100.0f, false, 2}, Case{200.0f, true, 2}, Case{100.0f, true, 1}}) {
    SCOPED_TRACE(std::to_string(c.distance) + (c.climbing ? " climbing" : ""));
    Map* map;
    Enemy* boss = Room(map);
    Player* player = new Player();
    player->state = c.climbing ? CLIMB : STAND;
    playerPos = {boss->x - c.distance, 352.0f};
    EXPECT_EQ(NextAttack(*map, boss), c.mode);
    Clear();
    map->Kill();
    RunSprites();
  }
}

TEST_F(BuffaloTest, AChargeEndsTurnedAtAWall) {
  Map* map;
  Enemy* boss = Room(map, 100.0f);
  boss->mode = 1;
  boss->counter = 0;
  boss->facingRight = false;
  float fastest = 0.0f;
  for (int i = 0; i < 200 && boss->mode == 1; ++i) {
    Frame(*map);
    fastest = std::max(fastest, std::fabs(boss->vx));
  }
  EXPECT_EQ(fastest, 5.0f);
  EXPECT_EQ(boss->mode, 0);
  EXPECT_TRUE(boss->facingRight) << "turned from the wall";
  EXPECT_GE(boss->x + boss->hitLeft, 32.0f);
}

TEST_F(BuffaloTest, ARockGoesAtThePlayerButNeverBackwards) {
  struct Case {
    float px, py;
    bool facingRight;
    float angle;
  };
  // The rock leaves 64 above the boss (y 256), level with the player.
  for (const Case& c : {Case{900.0f, 256.0f, true, 0.0f}, Case{300.0f, 256.0f, true, 0.0f},
                        Case{300.0f, 256.0f, false, 3.14159274f}, Case{900.0f, 256.0f, false, 3.14f}}) {
    Map* map;
    Enemy* boss = Room(map);
    boss->facingRight = c.facingRight;
    boss->mode = 2;
    boss->counter = 100;
    playerPos = {c.px, c.py};  // level with the rock's start (y - 64)
    Frame(*map);
    BuffaloRock* rock = nullptr;
    for (Enemy* e : enemyList)
      if (e->kind == KIND_BUFFALO_ROCK) rock = static_cast<BuffaloRock*>(e);
    ASSERT_NE(rock, nullptr);
    EXPECT_NEAR(rock->angle, c.angle, 1e-3f);
    EXPECT_FALSE(rock->IsHittable());
    Clear();
    map->Kill();
    RunSprites();
  }
}

TEST_F(BuffaloTest, IsNeverClearedOffScreen) {
  Map* map;
  Enemy* boss = Room(map);
  boss->mode = 0;
  scrollX = 5000;
  Frame(*map);
  EXPECT_TRUE(boss->alive);
}

}  // namespace
