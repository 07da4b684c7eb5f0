// The enemy base: construction, the off-screen removal, touching the
// player, torches meeting enemies made at a departed enemy's address, and
// enemies that keep the sprite pass going when their pictures are missing.
#include <cmath>

#include "enemy/enemy_sandbox.h"
#include "player/torch_sub.h"

namespace {

class EnemyTest : public EnemySandbox {};

TEST_F(EnemyTest, AnAimedShotKeepsWithinSixtyDegreesOfItsShooter) {
  // The shot starts 16 pixels above the gunner's position (100, 116).
  struct Case {
    float px, py;
    bool facingRight;
    float heading;
  };
  for (const Case& c : {Case{200.0f, 100.0f, true, 0.0f}, Case{100.0f, 300.0f, true, 1.0471976f},
                        Case{100.0f, -100.0f, true, -1.0471976f}, Case{0.0f, 100.0f, false, std::atan2(0.0f, -100.0f)},
                        Case{100.0f, 300.0f, false, 2.0943952f}, Case{100.0f, -100.0f, false, -2.0943952f},
                        Case{100.0f, 100.0f, true, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py) + (c.facingRight ? " right" : " left"));
    playerPos = {c.px, c.py};
    Enemy* shot = new Enemy(KIND_AIMED_SHOT, c.facingRight, 100.0f, 116.0f);
    EXPECT_EQ(shot->y, 100.0f);
    EXPECT_FLOAT_EQ(shot->heading, c.heading);
    EXPECT_EQ(shot->priority, PRIORITY_PROJECTILE);
    Clear();
  }
}

TEST_F(EnemyTest, EveryEnemyStartsFacingTheScreenCentre) {
  scrollX = 1000;
  Enemy* left = new Enemy(PRIORITY_ENEMY, KIND_BIRD, 1319.0f, 0.0f);
  Enemy* right = new Enemy(PRIORITY_ENEMY, KIND_BIRD, 1320.0f, 0.0f);
  Enemy* shot = new Enemy(KIND_LOB_SHOT, true, 1400.0f, 0.0f);
  Enemy* buffalo = new Enemy(PRIORITY_ENEMY, KIND_BUFFALO, 100.0f, 0.0f);
  EXPECT_TRUE(left->facingRight);
  EXPECT_FALSE(right->facingRight);
  EXPECT_FALSE(shot->facingRight) << "a shot's own facing is the screen half's";
  EXPECT_FALSE(buffalo->facingRight) << "the boss enters facing left";
  EXPECT_EQ(buffalo->life, 15);
  EXPECT_EQ(buffalo->mode, 12);
}

TEST_F(EnemyTest, AnEnemyOfNoKnownKindIsHarmlessAndDefined) {
  // An unlisted marker or kind sets no box: it must meet nothing, neither
  // a torch nor the player, and have a life that is not garbage.
  Map& map = Load(Floor(14));
  Enemy* stray = new Enemy(99, 96.0f, 96.0f);
  Enemy* odd = new Enemy(PRIORITY_ENEMY, 8, 96.0f, 96.0f);
  Player* player = new Player();
  playerPos = {96.0f, 96.0f};
  new Attack(Attack::TORCH, {96.0f, 96.0f}, true);
  StrikeEnemies();
  HurtPlayerOnContact(*player);
  for (Enemy* e : {stray, odd}) {
    EXPECT_EQ(e->life, 1);
    EXPECT_FALSE(e->Overlaps(-1e9f, -1e9f, 1e9f, 1e9f));
  }
  EXPECT_EQ(player->life, Player::START_LIFE);
  Frame(map);
}

TEST_F(EnemyTest, FarOffScreenAnEnemyGoesButABossStays) {
  Map& map = Load({});
  scrollX = scrollY = 0;  // the screen's centre is (320, 240)
  // Gunners and bosses stand still; a bird flies 1.5 (story) or 2.0
  // (endless) a frame first, here to the right; a bee rests on frame 0.
  struct Case {
    const char* name;
    int kind;
    float x, y;
    bool endless;
    bool gone;
  };
  for (const Case& c : {Case{"512 right", KIND_GUNNER, 832.0f, 240.0f, false, false},
                        Case{"513 right", KIND_GUNNER, 833.0f, 240.0f, false, true},
                        Case{"513 above", KIND_GUNNER, 320.0f, -273.0f, false, true},
                        Case{"a boss 2000 away", KIND_BUFFALO, 2320.0f, 240.0f, false, false},
                        Case{"bird at 368 in endless mode", KIND_BIRD, 686.0f, 240.0f, true, false},
                        Case{"bird at 369 in endless mode", KIND_BIRD, 687.0f, 240.0f, true, true},
                        Case{"bird at 368.5 in story mode", KIND_BIRD, 687.0f, 240.0f, false, false},
                        Case{"gunner at 380 in endless mode", KIND_GUNNER, 700.0f, 240.0f, true, false},
                        Case{"bee 444 below the top in endless mode", KIND_BEE, 320.0f, 444.0f, true, false},
                        Case{"bee 445 below the top in endless mode", KIND_BEE, 320.0f, 445.0f, true, true}}) {
    SCOPED_TRACE(c.name);
    endlessMode = c.endless;
    Enemy* e = new Enemy(PRIORITY_ENEMY, 8, c.x, c.y);
    e->kind = c.kind;
    e->facingRight = true;
    EXPECT_EQ(e->Move(map), c.gone ? 1 : 0);
    EXPECT_EQ(e->alive, !c.gone);
    Clear();
  }
  endlessMode = false;
}

TEST_F(EnemyTest, TouchingAnEnemyCostsOnePointThenTheBlinkProtects) {
  Map& map = Load(Floor(14));
  Player* player = new Player();
  playerPos = {200.0f, 100.0f};  // contact box 190..210 x 80..131.9
  Enemy* beast = new Enemy(PRIORITY_ENEMY, KIND_BEAST_SMALL, 221.0f, 100.0f);  // box 211..231
  HurtPlayerOnContact(*player);
  EXPECT_EQ(player->life, Player::START_LIFE) << "a pixel apart";
  beast->x = 220.0f;
  Enemy* bird = new Enemy(PRIORITY_ENEMY, KIND_BIRD, 200.0f, 100.0f);
  HurtPlayerOnContact(*player);
  EXPECT_EQ(player->life, Player::START_LIFE - 1) << "two enemies on one frame cost one point";
  EXPECT_EQ(player->invincible, 1);
  HurtPlayerOnContact(*player);
  EXPECT_EQ(player->life, Player::START_LIFE - 1) << "blinking";

  player->invincible = 0;
  player->state = CROUCH;  // the box's top drops to y
  beast->y = 100.0f - 15.95f - 0.1f;  // its bottom just above y
  bird->x = 1000.0f;
  HurtPlayerOnContact(*player);
  EXPECT_EQ(player->life, Player::START_LIFE - 1) << "ducked under it";
  Frame(map);
}

TEST_F(EnemyTest, ATorchStrikesANewEnemyMadeWhereAnOldOneWas) {
  // Attacks remember the enemies they struck by address. The memory of a
  // departed enemy goes with it, or a new enemy given the same address
  // would be taken for it and never struck by that fire.
  Load({});
  TorchSub* fire = new TorchSub(100.0f, 95.0f, TorchSub::LEFT_FIRE);  // burns on after a hit
  Enemy* first = new Enemy(PRIORITY_ENEMY, KIND_BEAST_SMALL, 100.0f, 100.0f);
  StrikeEnemies();
  ASSERT_TRUE(fire->HasHit(first));
  first->Kill();
  RunSprites();
  EXPECT_TRUE(fire->hitEnemies.empty());
  Enemy* second = new Enemy(PRIORITY_ENEMY, KIND_BEAST_SMALL, 100.0f, 100.0f);
  second->life = 2;
  StrikeEnemies();
  EXPECT_EQ(second->life, 1);
}

TEST_F(EnemyTest, MissingPicturesDoNotStopTheSpritePass) {
  // No sheet is loaded here: every enemy draw fails. The sprites after the
  // enemies must still be updated, or fades would never end.
  Map& map = Load(Floor(14));
  new Enemy(PRIORITY_ENEMY, KIND_BEAST_SMALL, 100.0f, 100.0f);
  new Enemy(KIND_AIMED_SHOT, true, 100.0f, 100.0f);
  Item* item = new Item(Item::LIFE, 100.0f, 100.0f);
  Effect* spark = new Effect(Effect::SPARK, 100.0f, 100.0f);
  EXPECT_EQ(RunSprites(), 0);
  EXPECT_EQ(spark->counter, 1) << "the effect after the enemies ran";
  EXPECT_TRUE(item->alive);
  Frame(map);
}

}  // namespace
