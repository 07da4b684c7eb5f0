// The fade's opacity frame by frame, and when it counts as complete.
#include <gtest/gtest.h>

#include "shell/sprite.h"
#include "shell/transition.h"

namespace {

TEST(TransitionTest, OpacityStepsEveryFiveFramesAndCompletesOnTheTwentyFifth) {
  struct Case {
    int update;      // how many updates have run
    int outOpacity;  // fade-out; a fade-in shows 255 minus this
  };
  const Case cases[] = {{1, 0},    {4, 0},    {5, 51},   {9, 51},   {10, 102}, {14, 102}, {15, 153},
                        {19, 153}, {20, 204}, {24, 204}, {25, 255}, {26, 255}, {40, 255}};
  auto* out = new Transition(false, 7);
  auto* in = new Transition(true);
  int done = 0;
  for (const Case& c : cases) {
    for (; done < c.update; ++done) {
      out->Update();
      in->Update();
    }
    EXPECT_EQ(out->Opacity(), c.outOpacity) << "after " << c.update << " updates";
    EXPECT_EQ(in->Opacity(), 255 - c.outOpacity) << "after " << c.update << " updates";
    EXPECT_EQ(out->IsComplete(), c.update >= 25) << "after " << c.update << " updates";
  }
  EXPECT_EQ(out->code, 7);
  EXPECT_EQ(in->code, 0);
  ReleaseSprites();
}

}  // namespace
