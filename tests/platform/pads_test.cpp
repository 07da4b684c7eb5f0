// Pads unplugged and plugged in again while the game runs, on a window of
// SDL's dummy video driver with a virtual pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include "platform/platform.h"

namespace {

class PadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Configure(platform::PlatformOptions{});
    ASSERT_EQ(platform::Init(), 0);
  }
  void TearDown() override { platform::Shutdown(); }

  // Plugs in a pad; its SDL device index.
  static int PlugIn() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    return SDL_JoystickAttachVirtualEx(&desc);
  }
};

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
