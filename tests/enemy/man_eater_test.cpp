// The Man-eater: its descent to its height, the tendrils, the fan of three
// shots and the dive onto the player.
#include "enemy/enemy_sandbox.h"
#include "enemy/man_eater_fire.h"
#include "enemy/man_eater_sub.h"

namespace {

// Checks the Man-eater's stages one at a time. Only the first test plays the descent; the fan and
// dive tests write y, mode and counter directly to start just before the moment they look at. What
// the boss sends out is found by its kind in enemyList, and the last test makes a tendril without
// any boss.
class ManEaterTest : public EnemySandbox {
 protected:
  Enemy* Boss() {
    // The view's top is put at 2560 first, so the boss starts 64 pixels above it, out of sight.
    scrollY = 2560;
    scrollX = 0;
    return new Enemy(PRIORITY_ENEMY, KIND_MAN_EATER, 320.0f, 2560.0f - 64.0f);
  }
  std::vector<Enemy*> Kind(int kind) {
    std::vector<Enemy*> found;
    for (Enemy* e : enemyList)
      if (e->kind == kind) found.push_back(e);
    return found;
  }
};

TEST_F(ManEaterTest, LowersToItsHeightAndSendsTendrilsAtBobFrame100) {
  Map& map = Load({});
  playerPos = {300.0f, 2800.0f};
  Enemy* boss = Boss();
  EXPECT_EQ(boss->life, 20);
  int frames = 0;
  while (boss->mode == 0 && frames < 1000) {
    Frame(map);
    ++frames;
  }
  EXPECT_GT(boss->y, 2816.0f);
  EXPECT_EQ(boss->mode, 1);
  // The loop above ended on the frame that set mode 1, so these 99 frames and the one after them
  // make the 100 in the test's name.
  for (int i = 0; i < 99; ++i) Frame(map);
  EXPECT_TRUE(Kind(KIND_MAN_EATER_SUB).empty());
  Frame(map);
  const std::vector<Enemy*> tendrils = Kind(KIND_MAN_EATER_SUB);
  ASSERT_EQ(tendrils.size(), 2u);
  EXPECT_TRUE(tendrils[0]->facingRight) << "one from the left";
  EXPECT_FALSE(tendrils[1]->facingRight) << "one from the right";
  EXPECT_EQ(tendrils[0]->x, -64.0f + 3.0f);
  EXPECT_EQ(tendrils[1]->life, 1000);
}

TEST_F(ManEaterTest, FansThreeShotsARadianApartAtThePlayer) {
  Map& map = Load({});
  Enemy* boss = Boss();
  boss->y = 2816.0f;
  boss->mode = 4;
  boss->counter = 1;
  playerPos = {320.0f, 2816.0f + 32.0f + 100.0f};  // straight below the mouth
  for (int i = 0; i < 30; ++i) Frame(map);
  const std::vector<Enemy*> shots = Kind(KIND_MAN_EATER_FIRE);
  ASSERT_EQ(shots.size(), 3u);
  // The cast is valid only because Kind picked these by KIND_MAN_EATER_FIRE. Straight down is a
  // quarter turn, 1.5707963, and the other two lie one radian to either side.
  EXPECT_NEAR(static_cast<ManEaterFire*>(shots[0])->angle, 1.5707963f, 1e-5f);
  EXPECT_NEAR(static_cast<ManEaterFire*>(shots[1])->angle, 0.5707963f, 1e-5f);
  EXPECT_NEAR(static_cast<ManEaterFire*>(shots[2])->angle, 2.5707963f, 1e-5f);
  EXPECT_FALSE(shots[0]->IsHittable());
}

TEST_F(ManEaterTest, DivesOntoWhereThePlayerStoodWhenTheDropBegan) {
  Map& map = Load({});
  Enemy* boss = Boss();
  boss->y = 2680.0f;
  boss->mode = 3;
  boss->counter = 1;
  playerPos = {100.0f, 2900.0f};
  for (int i = 0; i < 149; ++i) Frame(map);
  playerPos.first = 500.0f;  // where it stands as the drop begins
  Frame(map);
  EXPECT_EQ(boss->x, 500.0f);
  EXPECT_EQ(Kind(KIND_MAN_EATER_SUB).size(), 2u) << "every dive brings two tendrils";
  playerPos.first = 200.0f;  // moving during the drop is not followed
  for (int i = 0; i < 44; ++i) Frame(map);
  EXPECT_EQ(boss->x, 500.0f);
  // The drop moves 7 pixels on its first frame too: 1 + 44 frames give 45 steps, 315 pixels,
  // ending at 2995.
  EXPECT_FLOAT_EQ(boss->y, 2680.0f + 45 * 7.0f);
}

TEST_F(ManEaterTest, AStruckTendrilWithdrawsForGood) {
  Map& map = Load({});
  playerPos = {300.0f, 300.0f};
  ManEaterSub* tendril = new ManEaterSub(true, 0.0f, 0.0f);
  Frame(map);
  const float before = tendril->x;
  tendril->flash = 1;
  Frame(map);
  EXPECT_EQ(tendril->phase, ManEaterSub::STRUCK);
  EXPECT_FLOAT_EQ(tendril->x, before - 8.0f);
}

}  // namespace
