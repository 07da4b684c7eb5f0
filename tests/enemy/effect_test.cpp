// Effects: a defeated enemy's silhouette and its item drop, a boss's death
// with its blasts ending the stage, the spark, and effects that outlive the
// map they were made in.
#include "enemy/enemy_death.h"
#include "enemy/enemy_sandbox.h"

namespace {

class EffectTest : public EnemySandbox {
 protected:
  // A field enemy defeated where it stands; the sprite pass deletes it and
  // its destructor leaves the death effect.
  static Effect* Defeat(int kind, float x, float y) {
    Enemy* enemy = new Enemy(PRIORITY_ENEMY, kind, x, y);
    enemy->life = 0;
    enemy->Kill();
    RunSprites();
    return effectList.empty() ? nullptr : *effectList.begin();
  }
};

TEST_F(EffectTest, ADefeatedEnemyBlinksFor30FramesAndMayLeaveAnItem) {
  Load({});
  Effect* death = Defeat(KIND_BEAST_SMALL, 100.0f, 100.0f);
  ASSERT_NE(death, nullptr);
  EXPECT_EQ(death->priority, PRIORITY_EFFECT_0);
  EXPECT_EQ(death->enemyKind, KIND_BEAST_SMALL);
  int frames = 0;
  while (death->alive && frames < 100) {
    RunSprites();
    ++frames;
  }
  EXPECT_EQ(frames, 31) << "drawn on frames 0-29, killed on 30";
}

TEST_F(EffectTest, FieldEnemiesDropOneItemInEightInStoryAndOneInFiveInEndless) {
  Load({});
  for (bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "endless" : "story");
    endlessMode = endless;
    int drops = 0;
    const int deaths = 2000;
    for (int i = 0; i < deaths; ++i) {
      Effect* death = new Effect(Effect::DEATH, 100.0f, 100.0f);
      death->SetDeath(KIND_BIRD, 0, true);
      death->Kill();
      RunSprites();
      drops += static_cast<int>(itemList.size());
      if (!itemList.empty()) {
        EXPECT_EQ((*itemList.begin())->kind, endless ? Item::GAUGE : Item::LIFE);
      }
      itemList.KillAll();
      RunSprites();
    }
    const double rate = static_cast<double>(drops) / deaths;
    EXPECT_NEAR(rate, endless ? 0.2 : 0.125, 0.025);
  }
}

TEST_F(EffectTest, ABossDeathBlastsFor200FramesThenWinsTheStage) {
  Load({});
  Effect* death = Defeat(KIND_BUFFALO, 300.0f, 200.0f);
  ASSERT_NE(death, nullptr);
  EXPECT_TRUE(bossDying) << "set as the effect is made";
  std::vector<int> smallBlasts, largeBlasts;
  for (int frame = 0; death->alive; ++frame) {
    const size_t before = effectList.size();
    RunSprites();
    if (effectList.size() == before + 1) smallBlasts.push_back(frame);
    if (effectList.size() == before + 3) largeBlasts.push_back(frame);
    ASSERT_LT(frame, 400);
  }
  EXPECT_EQ(smallBlasts, (std::vector<int>{0, 18, 36, 54, 72}));
  EXPECT_EQ(largeBlasts, (std::vector<int>{120}));
  EXPECT_EQ(death->counter, 200);
  EXPECT_EQ(stageState, 0) << "still drawn until the pass deletes it";
  RunSprites();
  EXPECT_EQ(stageState, 1);
  EXPECT_FALSE(bossDying);
  EXPECT_TRUE(itemList.empty()) << "bosses drop nothing";
}

TEST_F(EffectTest, TheLastBossTakes500FramesToEndTheStage) {
  Load({});
  EnemyDeath* death = new EnemyDeath(KIND_PRIEST, -1, -1, 300.0f, 200.0f, false);
  EXPECT_TRUE(bossDying);
  int frames = 0;
  while (death->alive && frames < 1000) {
    RunSprites();
    ++frames;
  }
  EXPECT_EQ(frames, 501);
  EXPECT_EQ(stageState, 1);
}

TEST_F(EffectTest, ASparkShowsTwoPicturesOverTwelveFrames) {
  Load({});
  Effect* spark = new Effect(Effect::SPARK, 50.0f, 50.0f);
  int frames = 0;
  while (spark->alive && frames < 100) {
    RunSprites();
    ++frames;
  }
  EXPECT_EQ(frames, 13);
}

TEST_F(EffectTest, AnEffectOfNoKnownKindGoesAtOnce) {
  Load({});
  Effect* odd = new Effect(7, 50.0f, 50.0f);
  EXPECT_EQ(RunSprites(), 0);
  EXPECT_FALSE(odd->alive);
}

TEST_F(EffectTest, ADeathEffectEndedWithItsMapDropsNothingIntoTheNextOne) {
  // Leaving through an exit or losing a life kills the effects, but the
  // sprite pass deletes them only after the next map has been loaded.
  Map& map = Load({});
  for (int i = 0; i < 64; ++i) {
    Effect* death = new Effect(Effect::DEATH, 100.0f, 100.0f);
    death->SetDeath(KIND_BIRD, 0, true);
  }
  effectList.KillAll();
  EXPECT_FALSE(map.OpenFmf("fixture"));
  RunSprites();
  EXPECT_TRUE(itemList.empty());
}

}  // namespace
