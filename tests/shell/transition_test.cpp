// The fade's opacity frame by frame, when it counts as complete, and what
// it draws.
#include <gtest/gtest.h>

#include "headless_platform.h"
#include "platform/platform.h"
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

// While invisible (the first frames of a fade-out, the end of a fade-in)
// the fade draws nothing at all; opaque, it blacks the screen out.
TEST(TransitionTest, AFadeDrawsOnlyWhileItShows) {
  ASSERT_EQ(StartHeadlessPlatform(), 0);
  auto* out = new Transition(false, 1);
  for (int update = 1; update <= 25; ++update) {
    platform::DrawBox(0, 0, 640, 480, platform::MakeColor(255, 255, 255), true);
    const int64_t before = platform::DrawCount();
    EXPECT_EQ(out->Update(), 0);
    const bool shows = out->Opacity() != 0;
    EXPECT_EQ(platform::DrawCount() - before, shows ? 1 : 0) << "update " << update;
    const uint32_t pixel = platform::ReadPixel(320, 240);
    if (!shows) {
      EXPECT_EQ(pixel, 0xFFFFFFu) << "update " << update;
    }
    if (out->Opacity() == 255) {
      EXPECT_EQ(pixel, 0u) << "update " << update;
    }
  }
  ReleaseSprites();
  platform::Shutdown();
}

}  // namespace
