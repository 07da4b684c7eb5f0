// The Warp's cycle: where it appears, when it can be hit, its three shots
// and their burst on any terrain, and its death.
#include "enemy/enemy_death.h"
#include "enemy/enemy_sandbox.h"
#include "enemy/warp.h"
#include "enemy/needle.h"
#include "enemy/warp_attack.h"

namespace {

class WarpTest : public EnemySandbox {};

TEST_F(WarpTest, HittableFor210OfIts330FramesAndThrowsThreeShots) {
  Map& map = Load(Floor(12));
  playerPos = {100.0f, 352.0f};
  playerFacingRight = true;
  Warp* warp = new Warp(400.0f, 352.0f);
  for (int f = 0; f < 330; ++f) Frame(map);  // its first cycle, from where its marker was
  int hittable = 0;
  std::vector<float> speeds;
  for (int f = 0; f < 330; ++f) {
    const size_t before = enemyList.size();
    Frame(map);
    if (warp->Overlaps(warp->x - 1.0f, warp->y - 1.0f, warp->x + 1.0f, warp->y + 1.0f)) ++hittable;
    if (enemyList.size() == before + 3)
      for (Enemy* e : enemyList)
        if (e != warp && e->counter == 1) speeds.push_back(static_cast<WarpAttack*>(e)->speedX);
  }
  EXPECT_EQ(hittable, 210);
  // It faces the player, who is left of it.
  EXPECT_EQ(speeds, (std::vector<float>{-3.0f, -1.5f, -4.5f}));
}

TEST_F(WarpTest, AppearsInFrontOfThePlayerOnFreeGround) {
  Map& map = Load(Floor(12));
  for (bool right : {true, false}) {
    playerPos = {320.0f, 352.0f};  // column 10
    playerFacingRight = right;
    Warp* warp = new Warp(320.0f, 352.0f);
    for (int f = 0; f < 330; ++f) Frame(map);  // back to appearing
    const int col = PixelToCell(warp->x);
    if (right) {
      EXPECT_GE(col, 14);
      EXPECT_LE(col, 18);
    } else {
      EXPECT_GE(col, 2);
      EXPECT_LE(col, 6);
    }
    EXPECT_EQ(warp->y, 352.0f) << "standing on the floor of row 11";
    EXPECT_EQ(warp->facingRight, warp->x < 320.0f);
    Clear();
  }
}

TEST_F(WarpTest, AShotBurstsOnALadderAsOnAWall) {
  std::vector<std::string> terrain(15, std::string(20, '.'));
  for (auto& row : terrain) row[8] = 'H';
  Map& map = Load(terrain);
  WarpAttack* shot = new WarpAttack(3.0f, 200.0f, 200.0f);
  for (int f = 0; f < 30 && shot->phase == WarpAttack::FLYING; ++f) Frame(map);
  EXPECT_EQ(shot->phase, WarpAttack::BURSTING);
  EXPECT_LT(shot->x, 8 * 32.0f + 16.0f);
}

TEST_F(WarpTest, ADefeatedWarpLeavesItsPicture) {
  Load(Floor(12));
  Warp* warp = new Warp(200.0f, 352.0f);
  warp->life = 0;
  warp->Kill();
  RunSprites();
  ASSERT_EQ(effectList.size(), 1u);
  EXPECT_EQ(static_cast<EnemyDeath*>(*effectList.begin())->deadKind, KIND_LIZARD) << "the warp shares the lizard's kind";
}

TEST_F(WarpTest, InEndlessModeWarpsAndNeedlesLeftBehindForGoodAreCleared) {
  // Endless pieces spawn their markers again each time a piece is reused;
  // what is left a screen behind the view can never be seen again.
  Map& map = Load(Floor(12));
  endlessMode = true;
  scrollX = 2000;
  Warp* far = new Warp(2000.0f - 640.0f - 33.0f, 352.0f);
  Warp* near = new Warp(2000.0f - 640.0f - 31.0f, 352.0f);
  Needle* needle = new Needle(1000.0f, 96.0f);
  Frame(map);
  EXPECT_FALSE(Listed(far));
  EXPECT_FALSE(Listed(needle));
  EXPECT_TRUE(Listed(near));
}

}  // namespace
