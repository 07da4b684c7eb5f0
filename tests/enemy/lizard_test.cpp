// The Lizard's breath cycle and its fire's reach; four torches kill it.
#include "enemy/enemy_sandbox.h"
#include "enemy/lizard.h"
#include "enemy/lizard_fire.h"

namespace {

// Steps a Lizard through one whole breath cycle to see when its fires appear and how far they get,
// then kills one that was placed by a map marker.
class LizardTest : public EnemySandbox {};

TEST_F(LizardTest, BreathesNineteenFiresACycleThatReach220Pixels) {
  Map& map = Load(Floor(10));
  map.SpawnAt(0, 0);
  Lizard* lizard = new Lizard(100.0f, 300.0f);  // left of centre: faces right
  ASSERT_TRUE(lizard->facingRight);
  std::vector<int> fireFrames;
  float farthest = 0.0f;
  for (int c = 0; c < Lizard::CYCLE; ++c) {
    // A fire shows up as a rise in this count across one frame. Nineteen of them from frame 35 to
    // frame 125 fit one every 5 frames, as 35 + 18 * 5 = 125.
    const int fires = CountKind(KIND_SUBCLASS);
    Frame(map);
    if (CountKind(KIND_SUBCLASS) > fires) fireFrames.push_back(c);
    for (Enemy* e : enemyList)
      if (e != lizard) farthest = std::max(farthest, e->x);
  }
  ASSERT_EQ(fireFrames.size(), 19u);
  EXPECT_EQ(fireFrames.front(), 35);
  EXPECT_EQ(fireFrames.back(), 125);
  // A fire starts 24 ahead and reaches 220 pixels on.
  EXPECT_FLOAT_EQ(farthest, 100.0f + 24.0f + 220.0f);
  EXPECT_EQ(lizard->counter, 0) << "a new cycle";
  Enemy* fire = new LizardFire(true, 0.0f, 0.0f);
  EXPECT_FALSE(fire->IsHittable());
}

TEST_F(LizardTest, FourTorchesKillItAndItsMarkerComesBack) {
  // The marker in column 4 gives x = 4 * 32 + 16 = 144, the middle of its cell.
  Map& map = Load(Floor(10), {"", "", "", "", "", "", "", "", "", "....L"});
  map.SpawnAt(4, 9);
  ASSERT_EQ(enemyList.size(), 1u);
  Enemy* lizard = Enemies().front();
  EXPECT_EQ(lizard->kind, KIND_LIZARD);
  EXPECT_EQ(lizard->x, 144.0f);
  for (int hit = 0; hit < 4; ++hit) {
    // Each hit needs a new torch, because an attack remembers whom it struck.
    new Attack(Attack::TORCH, {lizard->x, lizard->y}, true);
    StrikeEnemies();
  }
  EXPECT_FALSE(lizard->alive);
  RunSprites();
  EXPECT_EQ(effectList.size(), 1u + 4u) << "its death and four sparks";
  EXPECT_EQ(map.spawned.size(), 1u);
}

}  // namespace
