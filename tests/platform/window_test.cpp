// A window that always answers: waits and blocking sounds end when it is
// closed, focus loss is news for one pump, the picture's place in a window
// of any size, and pads plugged in while the game runs playing at once with
// their own button names. On SDL's dummy video driver with virtual pads.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "input/input.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/dummy_window.h"
#include "silent_wav.h"

namespace {

class WindowTest : public DummyWindowTest {
 protected:
  // Closes the window (as the desktop does) after ms, from SDL's timer thread.
  static void CloseAfter(Uint32 ms) {
    SDL_AddTimer(
        ms,
        [](Uint32, void*) -> Uint32 {
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
          return 0;
        },
        nullptr);
  }

  static double SecondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  static SDL_Joystick* Joystick(int index) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }
};

TEST_F(WindowTest, ABlockingSoundAndAWaitEndWhenTheWindowCloses) {
  const std::string jingle = ::testing::TempDir() + "jingle_" + std::to_string(getpid()) + ".wav";
  std::ofstream(jingle, std::ios::binary) << SilentWav(44100 * 4);  // four seconds
  const int sound = platform::LoadSound(jingle);
  ASSERT_GE(sound, 0);
  CloseAfter(300);
  const double jingleSeconds = SecondsOf([sound] { platform::PlaySound(sound, platform::PLAY_NORMAL, true); });
  EXPECT_LT(jingleSeconds, 1.0) << "the jingle held the closed window";
  EXPECT_EQ(platform::ProcessMessages(), -1) << "the close reaches the game at its next pump";
  std::remove(jingle.c_str());
}

TEST_F(WindowTest, AFixedWaitEndsWhenTheWindowCloses) {
  CloseAfter(200);
  EXPECT_LT(SecondsOf([] { platform::WaitMs(4000); }), 1.0);
  EXPECT_EQ(platform::ProcessMessages(), -1);
}

TEST_F(WindowTest, FocusLostIsNewsForOnePumpWaitsIncluded) {
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&lost);
  ASSERT_EQ(platform::ProcessMessages(), 0);
  EXPECT_TRUE(platform::FocusLost());
  ASSERT_EQ(platform::ProcessMessages(), 0);
  EXPECT_FALSE(platform::FocusLost());
  // Lost during a wait: the wait handles it, the next pump tells the game.
  SDL_PushEvent(&lost);
  platform::WaitMs(20);
  ASSERT_EQ(platform::ProcessMessages(), 0);
  EXPECT_TRUE(platform::FocusLost());
}

TEST_F(WindowTest, ThePictureKeepsItsShapeAndWholeStepsWhenAsked) {
  const struct {
    int w, h;
    bool integer;
    SDL_Rect expected;
  } cases[] = {
      {640, 480, false, {0, 0, 640, 480}},        {1920, 1080, false, {240, 0, 1440, 1080}},
      {1920, 1080, true, {320, 60, 1280, 960}},   {1280, 1024, false, {0, 32, 1280, 960}},
      {1280, 1024, true, {0, 32, 1280, 960}},     {800, 480, false, {80, 0, 640, 480}},
      {1000, 700, true, {180, 110, 640, 480}},    {2560, 1600, true, {320, 80, 1920, 1440}},
      {500, 400, true, {0, 12, 500, 375}},  // smaller than one step: fitted as without
  };
  for (const auto& c : cases) {
    const SDL_Rect r = platform::PictureRect(c.w, c.h, c.integer);
    EXPECT_EQ(r.x, c.expected.x) << c.w << " x " << c.h << " " << c.integer;
    EXPECT_EQ(r.y, c.expected.y) << c.w << " x " << c.h << " " << c.integer;
    EXPECT_EQ(r.w, c.expected.w) << c.w << " x " << c.h << " " << c.integer;
    EXPECT_EQ(r.h, c.expected.h) << c.w << " x " << c.h << " " << c.integer;
  }
}

// The picture shown in a window's frame buffer: each pixel of the frame
// shows the picture's pixel under its centre (by whole steps, a square
// block per pixel), opaque whatever alpha the back buffer holds, at the
// fitted place, with nothing outside it touched; both layouts a desktop's
// frame buffer comes in, whole steps and a fitted size.
TEST_F(WindowTest, ThePictureFillsItsPlaceInTheFrameBuffer) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(picture, nullptr);
  auto at = [](SDL_Surface* s, int x, int y) -> Uint32& {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
  };
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      at(picture, x, y) = static_cast<Uint32>(x * 7 + y * 13) << 8 | static_cast<Uint32>(x ^ y) << 24 |
                          static_cast<Uint32>(x & 0xFF);
  const struct {
    Uint32 format;
    int w, h;
    bool integer;
  } cases[] = {{SDL_PIXELFORMAT_RGB888, 640, 480, true},     {SDL_PIXELFORMAT_RGB888, 1300, 970, true},
               {SDL_PIXELFORMAT_ARGB8888, 1920, 1450, true}, {SDL_PIXELFORMAT_RGB888, 2600, 1930, true},
               {SDL_PIXELFORMAT_RGB888, 1920, 1080, false},  {SDL_PIXELFORMAT_ARGB8888, 500, 400, false}};
  for (const auto& c : cases) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, c.format);
    ASSERT_NE(frame, nullptr);
    SDL_FillRect(frame, nullptr, 0x12345678u);
    const SDL_Rect fit = platform::PictureRect(c.w, c.h, c.integer);
    platform::ShowPicture(picture, frame, fit);
    auto under = [](int i, int from, int to) { return (2 * i + 1) * from / (2 * to); };
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const bool inside = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
        const Uint32 expected =
            inside ? at(picture, under(x - fit.x, 640, fit.w), under(y - fit.y, 480, fit.h)) | 0xFF000000u
                   : 0x12345678u;
        if (at(frame, x, y) != expected && wrong++ < 3)
          ADD_FAILURE() << c.w << " x " << c.h << " at (" << x << ", " << y << ")";
      }
    EXPECT_EQ(wrong, 0) << c.w << " x " << c.h;
    SDL_FreeSurface(frame);
  }
  SDL_FreeSurface(picture);
}

// With the keyboard as the device, a pad plugged in after start plays with
// its default buttons; unplugged, it is let go and the game hears of it.
TEST_F(WindowTest, APadPluggedInAfterStartPlaysBesideTheKeyboard) {
  Input input;
  input.SetKeyConfig({DefaultKeyConfig(false)});
  input.Update();
  ASSERT_EQ(input.padCount, 0);

  const int index = PlugIn();
  ASSERT_GE(index, 0) << SDL_GetError();
  platform::ProcessMessages();
  input.Update();
  EXPECT_EQ(input.padCount, 1) << "a pad plugged in while the game runs is seen";

  SDL_Joystick* pad = Joystick(index);
  ASSERT_NE(pad, nullptr);
  const struct {
    SDL_GameControllerButton button;
    int logical;
  } presses[] = {{SDL_CONTROLLER_BUTTON_A, Input::ATTACK},
                 {SDL_CONTROLLER_BUTTON_B, Input::JUMP},
                 {SDL_CONTROLLER_BUTTON_START, Input::PAUSE},
                 {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Input::LEFT}};
  for (const auto& p : presses) {
    SDL_JoystickSetVirtualButton(pad, p.button, 1);
    for (int frame = 1; frame <= 3; ++frame) {
      platform::ProcessMessages();
      input.Update();
      EXPECT_EQ(input.held[0][static_cast<size_t>(p.logical)], frame) << p.button;
    }
    SDL_JoystickSetVirtualButton(pad, p.button, 0);
    platform::ProcessMessages();
    input.Update();
    EXPECT_EQ(input.held[0][static_cast<size_t>(p.logical)], 0) << p.button;
  }
  EXPECT_FALSE(input.padLost);

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  platform::ProcessMessages();
  input.Update();
  EXPECT_TRUE(input.padLost) << "the pad in play was unplugged";
  EXPECT_EQ(input.padCount, 0);
  platform::ProcessMessages();
  input.Update();
  EXPECT_FALSE(input.padLost) << "news for one frame only";
}

TEST_F(WindowTest, APadChosenInTheOptionsPlaysAndIsMissedWhenUnplugged) {
  const int index = PlugIn();
  ASSERT_GE(index, 0) << SDL_GetError();
  platform::ProcessMessages();
  Input input;
  input.SetKeyConfig({DefaultKeyConfig(true)});
  SDL_JoystickSetVirtualButton(Joystick(index), SDL_CONTROLLER_BUTTON_B, 1);
  platform::ProcessMessages();
  input.Update();
  EXPECT_EQ(input.held[0][Input::JUMP], 1);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  platform::ProcessMessages();
  input.Update();
  EXPECT_TRUE(input.padLost);
}

TEST_F(WindowTest, PadButtonsAreNamedAsThePadPrintsThem) {
  const struct {
    Uint16 vendor, product;
    const char* a;
    const char* start;
  } pads[] = {
      {0x045E, 0x028E, "A", "START"},        // a twin-stick pad of the common layout
      {0x054C, 0x09CC, "CROSS", "OPTIONS"},  // the cross and circle family
  };
  for (const auto& p : pads) {
    const int index = PlugIn(p.vendor, p.product);
    ASSERT_GE(index, 0) << SDL_GetError();
    platform::ProcessMessages();
    EXPECT_EQ(platform::PadButtonLabel(1, 16), p.a) << std::hex << p.vendor;
    EXPECT_EQ(platform::PadButtonLabel(1, 4096), p.start) << std::hex << p.vendor;
    EXPECT_EQ(platform::PadButtonLabel(1, 1), "") << "a direction is not a button";
    EXPECT_EQ(platform::PadButtonLabel(2, 16), "") << "no second pad";
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    platform::ProcessMessages();
  }
  EXPECT_EQ(platform::PadButtonLabel(1, 16), "");
}

}  // namespace

namespace {

// Alt+Enter and F11 switch between the window and full screen, where the
// mouse pointer hides.
TEST_F(WindowTest, AltEnterAndF11SwitchFullScreen) {
  SDL_Window* window = platform::State().window;
  ASSERT_NE(window, nullptr);
  auto press = [](SDL_Scancode key, Uint16 mod) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = key;
    down.key.keysym.mod = mod;
    SDL_PushEvent(&down);
    platform::ProcessMessages();
  };
  auto fullScreen = [window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
  ASSERT_FALSE(fullScreen());
  press(SDL_SCANCODE_F11, KMOD_NONE);
  EXPECT_TRUE(fullScreen());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  press(SDL_SCANCODE_RETURN, KMOD_LALT);
  EXPECT_FALSE(fullScreen());
  press(SDL_SCANCODE_RETURN, KMOD_NONE);
  EXPECT_FALSE(fullScreen()) << "Enter alone is a key of the game";
  press(SDL_SCANCODE_RETURN, KMOD_RALT);
  EXPECT_TRUE(fullScreen());
}

}  // namespace
