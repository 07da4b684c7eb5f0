// The SpiderRed: hidden over a gap it waits until the player is near, then
// leaps at once, flatter and faster than the plum spider.
#include "enemy/enemy_death.h"
#include "enemy/enemy_sandbox.h"
#include "enemy/spider_red.h"

namespace {

class SpiderRedTest : public EnemySandbox {};

TEST_F(SpiderRedTest, WaitsHiddenOverAGapThenLeapsAtANearPlayer) {
  Map& map = Load(Floor(12));
  playerPos = {500.0f, 300.0f};
  SpiderRed* spider = new SpiderRed(336.0f, 176.0f);  // open air under it
  ASSERT_TRUE(spider->hidden);
  for (int i = 0; i < 300; ++i) Frame(map);
  EXPECT_TRUE(spider->hidden);
  EXPECT_EQ(spider->y, 176.0f) << "it waits where it is";
  playerPos.first = 336.0f + 127.0f;
  Frame(map);
  EXPECT_FALSE(spider->hidden);
  EXPECT_LT(spider->y, 176.0f) << "leaping this very frame";
  EXPECT_FLOAT_EQ(spider->x, 339.0f) << "towards the player, 3 a frame";
}

TEST_F(SpiderRedTest, ADefeatedOneLeavesTheCellItShowed) {
  Load(Floor(12));
  SpiderRed* spider = new SpiderRed(200.0f, 368.0f);
  spider->life = 0;
  spider->Kill();
  RunSprites();
  ASSERT_EQ(effectList.size(), 1u);
  auto* death = static_cast<EnemyDeath*>(*effectList.begin());
  EXPECT_EQ(death->deadKind, KIND_SPIDER_RED);
}

}  // namespace
