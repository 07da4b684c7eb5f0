// The Insect: its landing and roar, at most six spiders, the ice spikes
// running along the floor, and its death blinking into the stage's end.
#include "enemy/enemy_death.h"
#include "enemy/enemy_sandbox.h"
#include "enemy/icicle.h"
#include "enemy/insect.h"
#include "enemy/spider_sp.h"

namespace {

class InsectTest : public EnemySandbox {
 protected:
  void SetUp() override {
    EnemySandbox::SetUp();
    spiderCount = 0;
  }
  // A room with room above it to fall in from: the floor on row 16 (its
  // top at 512), walls at columns 0 and 29, the view from y = 128.
  Map& Room() {
    std::vector<std::string> terrain = Floor(16, 30);
    for (auto& row : terrain) row[0] = row[29] = '#';
    Map& map = Load(terrain);
    scrollX = 160;
    scrollY = 128;
    return map;
  }
  int CountOf(int kind) {
    int n = 0;
    for (Enemy* e : enemyList) n += e->kind == kind;
    return n;
  }
};

TEST_F(InsectTest, FallsInLandsAndRoars) {
  Map& map = Room();
  Insect* insect = new Insect(640.0f, 128.0f - 80.0f);
  int frames = 0;
  while (insect->state == Insect::FALLING && frames < 300) {
    Frame(map);
    ++frames;
  }
  ASSERT_EQ(insect->state, Insect::ROAR);
  // Standing: its box's bottom (80 below it) on the floor.
  for (int i = 0; i < 2; ++i) Frame(map);
  EXPECT_NEAR(insect->y + 80.0f, 512.0f, 1.0f);
  std::vector<int> poses;
  for (int c = 2; c < 128; ++c) {
    Frame(map);
    poses.push_back(insect->pose);
  }
  EXPECT_EQ(insect->state, Insect::WALK);
  // Frames 2..127 of the roar: the full roar (cell 10) from 24 to 103.
  EXPECT_EQ(std::count(poses.begin(), poses.end(), 10), 80);
}

TEST_F(InsectTest, NeverMoreThanSixSpiders) {
  Map& map = Room();
  playerPos = {480.0f, 480.0f};
  Insect* insect = new Insect(640.0f, 432.0f);
  insect->onGround = true;
  for (int round = 0; round < 4; ++round) {
    insect->state = Insect::SUMMON;
    insect->counter = 0;
    for (int c = 0; c < 65; ++c) Frame(map);
  }
  EXPECT_EQ(spiderCount, 6);
  EXPECT_EQ(CountOf(KIND_SPIDER), 6);
}

TEST_F(InsectTest, IceSpikesRunAlongTheFloorUntilAWall) {
  Map& map = Room();
  playerPos = {100.0f, 480.0f};
  Insect* insect = new Insect(640.0f, 432.0f);
  insect->onGround = true;
  insect->state = Insect::ICE;
  insect->counter = 0;
  std::vector<float> spikes;
  for (int f = 0; f < 250; ++f) {
    Frame(map);
    for (Enemy* e : enemyList)
      if (e->kind == KIND_ICICLE && e->counter == 1) spikes.push_back(e->x);
  }
  ASSERT_FALSE(spikes.empty());
  EXPECT_EQ(spikes[0], 640.0f - 96.0f) << "the first in front of it, facing left";
  for (size_t i = 1; i < spikes.size(); ++i) EXPECT_EQ(spikes[i], spikes[i - 1] - 32.0f);
  // The last one stands before the wall at column 0, or the screen's
  // margin 128 pixels left of it.
  EXPECT_GE(spikes.back(), 32.0f);
}

TEST_F(InsectTest, ItsDeathBlinksThenWinsTheStage) {
  Map& map = Room();
  Insect* insect = new Insect(640.0f, 432.0f);
  insect->life = 0;
  insect->Kill();
  RunSprites();
  EXPECT_TRUE(bossDying);
  for (int i = 0; i < 101; ++i) Frame(map);
  RunSprites();
  EXPECT_EQ(stageState, 1);
  EXPECT_FALSE(bossDying);
}

}  // namespace
