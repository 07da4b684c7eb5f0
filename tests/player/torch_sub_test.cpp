// The fires a landed torch leaves: 30 drawn frames each, the first
// spreading into two more a cell to each side, which spread no further.
#include "attack_sandbox.h"

namespace {

class TorchSubTest : public AttackSandbox {};

struct FireSeen {
  float x;
  int spread;
  bool operator==(const FireSeen& o) const { return x == o.x && spread == o.spread; }
};

std::vector<FireSeen> Fires() {
  std::vector<FireSeen> seen;
  for (Attack* a : attackList) seen.push_back({a->x, static_cast<TorchSub*>(a)->spread});
  return seen;
}

TEST_F(TorchSubTest, TheFirstFireSpreadsAfter30FramesAndTheTwoNewOnesBurnOut) {
  Map& map = Load({});
  new TorchSub(200.0f, 300.0f, TorchSub::SPREADS);
  // Frames after the fire was lit, and the fires listed after the frame.
  const std::vector<FireSeen> first = {{200.0f, 1}};
  const std::vector<FireSeen> spread = {{168.0f, 0}, {232.0f, 2}};
  const std::vector<FireSeen> none = {};
  RunSprites();  // the frame it was lit in draws it once
  for (int frame = 1; frame <= 61; ++frame) {
    Frame(map);
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame < 30)
      EXPECT_EQ(Fires(), first);
    else if (frame < 60)
      EXPECT_EQ(Fires(), spread);
    else
      EXPECT_EQ(Fires(), none);
  }
}

TEST_F(TorchSubTest, AFireShowsItsFivePicturesSixFramesEach) {
  Map& map = Load({});
  TorchSub* fire = new TorchSub(200.0f, 300.0f, TorchSub::LEFT_FIRE);
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_EQ(fire->counter, frame);
    Frame(map);
  }
  EXPECT_EQ(fire->counter, 30);
  StepAttacks(map);
  EXPECT_FALSE(fire->alive) << "burned for 30 drawn frames";
  EXPECT_EQ(attackList.size(), 1u) << "a fire that was spread into spreads no more";
}

}  // namespace
