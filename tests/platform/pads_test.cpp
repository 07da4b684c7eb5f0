// Pads unplugged and plugged in again while the game runs, on a window of
// SDL's dummy video driver with a virtual pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/dummy_window.h"
#include "platform/platform.h"

namespace {

using PadsTest = DummyWindowTest;

TEST_F(PadsTest, APadPluggedInAgainIsPadOneAgain) {
  int index = PlugIn();
  ASSERT_GE(index, 0) << SDL_GetError();
  platform::ProcessMessages();
  ASSERT_EQ(platform::GetPadCount(), 1);

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  platform::ProcessMessages();
  EXPECT_EQ(platform::GetPadCount(), 0) << "an unplugged pad is let go";

  index = PlugIn();
  ASSERT_GE(index, 0) << SDL_GetError();
  platform::ProcessMessages();
  EXPECT_EQ(platform::GetPadCount(), 1) << "the pad plugged in again is pad 1, not pad 2 behind a dead one";
}

}  // namespace
