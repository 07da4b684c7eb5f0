// Torches and fires against enemies: one life point per attack and enemy,
// the flash, defeat at 0, invulnerable and unhittable enemies, touching
// edges, several enemies under one torch and the three fires of one throw.
#include "attack_sandbox.h"

namespace {

// Places enemies and attacks by hand and calls StrikeEnemies for a single hit pass, so nothing
// moves and the overlaps are exact; the later tests add StepAttacks or whole frames to bring in
// flight and landing. Each attack remembers the enemies it has struck, which limits it to one life
// point per enemy. Death only marks an object: it stays listed, and can still strike or be struck,
// until RunSprites removes it.
class AttackHitTest : public AttackSandbox {};

Attack* Torch(float x, float y) { return new Attack(Attack::TORCH, {x, y}, true); }

TEST_F(AttackHitTest, EachAttackTakesOnePointOnceAndTheSecondAttackDefeats) {
  Enemy* enemy = MakeEnemy(0, 100.0f, 100.0f, 2);
  TorchSub* fire = new TorchSub(100.0f, 95.0f, TorchSub::LEFT_FIRE);
  StrikeEnemies();
  EXPECT_EQ(enemy->life, 1);
  EXPECT_EQ(enemy->flash, 1);
  EXPECT_TRUE(fire->alive) << "a fire burns on after a hit";
  EXPECT_TRUE(fire->HasHit(enemy));
  StrikeEnemies();
  EXPECT_EQ(enemy->life, 1) << "the same fire does not hit it again";

  // A new attack has its own hit record, so the enemy can lose its second point although the fire
  // is still burning on it.
  Attack* torch = Torch(105.0f, 100.0f);
  StrikeEnemies();
  EXPECT_EQ(enemy->life, 0);
  EXPECT_FALSE(enemy->alive);
  EXPECT_FALSE(torch->alive) << "a torch dies on its hit";
  RunSprites();
  EXPECT_TRUE(enemyList.empty());
}

TEST_F(AttackHitTest, TheFlashLastsFourMovesAndANewHitRestartsIt) {
  Map& map = Load({});
  Enemy* enemy = MakeEnemy(0, 100.0f, 100.0f, 5);
  Torch(100.0f, 100.0f);
  StrikeEnemies();
  std::vector<int> flashes;
  for (int i = 0; i < 5; ++i) {
    enemy->Move(map);
    flashes.push_back(enemy->flash);
  }
  // The hit sets the counter to 1 and each move adds one. The fourth move wraps it to 0, where it
  // stays until another hit.
  EXPECT_EQ(flashes, (std::vector<int>{2, 3, 4, 0, 0}));
  enemy->Move(map);
  Torch(100.0f, 100.0f);
  StrikeEnemies();
  enemy->Move(map);
  enemy->Move(map);
  // The counter stands at 3 here, in the middle of a flash, so the 1 read below shows a restart
  // and not a continued count.
  Torch(100.0f, 100.0f);
  StrikeEnemies();
  EXPECT_EQ(enemy->flash, 1);
  // Three torches took one point each from 5. The dead ones are still listed, but their hit
  // records keep them from striking again.
  EXPECT_EQ(enemy->life, 2);
}

TEST_F(AttackHitTest, WhoCanBeHit) {
  struct Case {
    const char* name;
    int kind;
    bool invulnerable;
    // Kept apart from the life column because an invulnerable enemy loses nothing and still stops
    // the torch, while the shots and boss attacks let it fly on.
    bool torchStopped;
    int lifeAfter;
  };
  for (const Case& c : {Case{"field enemy", 6, false, true, 1}, Case{"invulnerable", 6, true, true, 2},
                        Case{"lobbed shot", 3, false, false, 2}, Case{"aimed shot", 12, false, false, 2},
                        Case{"boss rock", 14, false, false, 2}, Case{"boss fire", 17, false, false, 2},
                        Case{"boss", 13, false, true, 1}}) {
    SCOPED_TRACE(c.name);
    Enemy* enemy = MakeEnemy(c.kind, 100.0f, 100.0f, 2);
    enemy->invulnerable = c.invulnerable;
    Attack* torch = Torch(100.0f, 100.0f);
    StrikeEnemies();
    EXPECT_EQ(enemy->life, c.lifeAfter);
    EXPECT_EQ(enemy->flash, c.lifeAfter == 1 ? 1 : 0);
    EXPECT_EQ(torch->alive, !c.torchStopped);
    Clear();
  }
}

TEST_F(AttackHitTest, BoxesThatTouchAtAnEdgeMeet) {
  // The torch's box is x - 12 .. x + 12; the enemy's 100 - 10 .. 100 + 10.
  struct Case {
    float torchX, torchY;
    bool hit;
  };
  // At 122 the torch's left edge is 122 - 12 = 110, equal to the enemy's right edge, and counts as
  // a hit. At 122.01 the gap is 0.01 and it misses.
  for (const Case& c : {Case{122.0f, 100.0f, true}, Case{122.01f, 100.0f, false}, Case{78.0f, 100.0f, true},
                        Case{77.99f, 100.0f, false}, Case{100.0f, 122.0f, true}, Case{100.0f, 122.01f, false},
                        Case{100.0f, 78.0f, true}}) {
    SCOPED_TRACE(std::to_string(c.torchX) + ", " + std::to_string(c.torchY));
    Enemy* enemy = MakeEnemy(0, 100.0f, 100.0f, 3);
    Torch(c.torchX, c.torchY);
    StrikeEnemies();
    EXPECT_EQ(enemy->life, c.hit ? 2 : 3);
    Clear();
  }
}

TEST_F(AttackHitTest, OneTorchStrikesEveryEnemyItOverlapsInTheSameFrame) {
  Enemy* a = MakeEnemy(0, 95.0f, 100.0f, 1);
  Enemy* b = MakeEnemy(4, 105.0f, 100.0f, 3);
  Enemy* away = MakeEnemy(0, 300.0f, 100.0f, 1);
  Torch(100.0f, 100.0f);
  // The torch dies on its first hit, yet the pass goes on with the other enemies it overlaps.
  StrikeEnemies();
  EXPECT_FALSE(a->alive);
  EXPECT_EQ(b->life, 2);
  EXPECT_TRUE(away->alive);
}

TEST_F(AttackHitTest, AnEnemyDefeatedThisFrameStillStopsTheNextTorch) {
  // Killed objects stay listed until the sprite pass: the second torch
  // strikes the fallen enemy too, and dies on it.
  Enemy* enemy = MakeEnemy(0, 100.0f, 100.0f, 1);
  Attack* first = Torch(100.0f, 100.0f);
  Attack* second = Torch(100.0f, 100.0f);
  StrikeEnemies();
  EXPECT_FALSE(first->alive);
  EXPECT_FALSE(second->alive);
  // Life is not held at 0: the first torch takes it from 1 to 0 and the second to -1. Code that
  // looks for a defeated enemy must not test for exactly 0.
  EXPECT_EQ(enemy->life, -1);
  EXPECT_FALSE(enemy->alive);
}

TEST_F(AttackHitTest, ATorchLandingBesideAnEnemyStrikesItAlongWithItsFire) {
  // The floor's top at y = 384; the torch comes down onto it this frame.
  std::vector<std::string> rows(12, std::string(20, '.'));
  rows.push_back(std::string(20, '#'));
  Map& map = Load(rows);
  Enemy* enemy = MakeEnemy(0, 100.0f, 370.0f, 5);
  Attack* torch = Torch(100.0f, 370.0f);
  // A launching torch ignores the terrain it is in, so the flag is cleared to let it land at once.
  // Its bottom edge is at 382 and a fall of 2 brings it to the floor's top.
  torch->launching = false;
  torch->vx = 0.0f;
  torch->vy = 2.0f;
  StepAttacks(map);
  ASSERT_FALSE(torch->alive) << "landed";
  ASSERT_EQ(attackList.size(), 2u);
  StrikeEnemies();
  EXPECT_EQ(enemy->life, 3) << "the landed torch and its fire, once each";
  EXPECT_TRUE(torch->HasHit(enemy));
}

TEST_F(AttackHitTest, OneThrowHurtsAnEnemyInsideAllThreeFiresThreeTimes) {
  Map& map = Load({});
  // Wide enough to stand in the first fire and both it spreads into.
  Enemy* enemy = MakeEnemy(0, 200.0f, 300.0f, 5, 40.0f);
  // No pointer is kept, because the sprite pass inside Frame deletes burnt-out fires and it would
  // dangle.
  new TorchSub(200.0f, 300.0f, TorchSub::SPREADS);
  for (int frame = 0; frame < 70; ++frame) Frame(map);
  EXPECT_EQ(enemy->life, 2);
  EXPECT_TRUE(attackList.empty());
}

TEST_F(AttackHitTest, AStruckTorchLeavesNoFire) {
  std::vector<std::string> rows(12, std::string(20, '.'));
  rows.push_back(std::string(20, '#'));
  Map& map = Load(rows);
  Enemy* enemy = MakeEnemy(0, 130.0f, 330.0f, 5, 40.0f);
  Torch(100.0f, 330.0f);
  // The enemy's box spans 90 to 170 by 290 to 370, so the torch already overlaps it on the first
  // frame, well above the floor at 384.
  for (int frame = 0; frame < 100; ++frame) Frame(map);
  // One point only: a fire left at this spot would have cost the enemy another.
  EXPECT_EQ(enemy->life, 4);
  EXPECT_TRUE(attackList.empty());
}

}  // namespace
