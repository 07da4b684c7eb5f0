// The platform on a window of SDL's dummy video driver (no display needed),
// with virtual pads to plug in and out while it runs.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/platform.h"

class DummyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy driver's window never has the focus, and SDL hears pads
    // only in a focused window unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    platform::Configure(platform::PlatformOptions{});
    ASSERT_EQ(platform::Init(), 0);
  }
  void TearDown() override { platform::Shutdown(); }

  // Plugs in a pad of this maker and model; its SDL device index.
  static int PlugIn(Uint16 vendor = 0, Uint16 product = 0) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = vendor;
    desc.product_id = product;
    return SDL_JoystickAttachVirtualEx(&desc);
  }
};
