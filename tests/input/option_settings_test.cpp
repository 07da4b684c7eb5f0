// The settings behind the options screen: reading and writing config.ini,
// a new device taking its defaults, and AssignCode never binding a code twice.
#include "input/option_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/option_screen.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/sprite.h"

namespace {

TEST(OptionSettingsTest, ConfigIniValues) {
  struct Case {
    const char* text;
    double scale;
    int credits;  // from a setting of 4
  } cases[] = {
      {"1\n4\n", 1.0, 4},       {"0.5\n2\n", 0.5, 2},  {"2.5 1", 2.5, 1},        {"  0\n\n3", 0.0, 3},
      {"", 1.0, 4},             {"wide\n3\n", 1.0, 4}, {"2\n", 2.0, 4},          {"1.5\nmany\n", 1.5, 4},
      {"-3\n2\n", 0.0, 2},      {"99\n0\n", 2.5, 4},   {"nan\n2\n", 1.0, 4},     {"inf\n2\n", 1.0, 4},
      {"1.25\n9\n", 1.25, 4},   {"1\n-1\n", 1.0, 4},   {"1\n3.9\n", 1.0, 3},
      // Numbers are the decimal numbers the file holds: hexadecimal and
      // words glued to a number are damage, not 0 (full screen).
      {"0x10\n2\n", 1.0, 4},    {"0\n0x3\n", 0.0, 4},  {"2x\n3\n", 1.0, 4},      {"1e0\n+2\n", 1.0, 2},
      {".5e1\n3\n", 2.5, 3},    {"1.\n1e\n", 1.0, 4},  {"0,5\n2\n", 1.0, 4},
  };
  for (const Case& c : cases) {
    double scale = -7;
    int credits = 4;
    ParseSettings(c.text, scale, credits);
    EXPECT_EQ(scale, c.scale) << c.text;
    EXPECT_EQ(credits, c.credits) << c.text;
  }
  EXPECT_EQ(FormatSettings(0, 4), "0\n4\n");
  EXPECT_EQ(FormatSettings(1, 1), "1\n1\n");
  EXPECT_EQ(FormatSettings(2.5, 3), "2.5\n3\n");
  EXPECT_EQ(FormatSettings(0.5, 2), "0.5\n2\n");
}

TEST(OptionSettingsTest, ScaleShownInTheValueColumn) {
  EXPECT_EQ(WindowScaleText(0), "FULL");
  EXPECT_EQ(WindowScaleText(0.5), "0.5");
  EXPECT_EQ(WindowScaleText(1), "1.0");
  EXPECT_EQ(WindowScaleText(2.5), "2.5");
  EXPECT_EQ(WindowScaleText(1.25), "1.2");
}

TEST(OptionSettingsTest, ANewDeviceStartsFromTheDefaultsOfItsKind) {
  Input input;
  OptionSettings settings(input);
  settings.keyConfig = DefaultKeyConfig(false);
  settings.keyConfig.codes[Input::ATTACK] = 30;
  SetDevice(settings, KEYBOARD_DEVICE);  // the same device keeps its bindings
  EXPECT_EQ(settings.keyConfig.codes[Input::ATTACK], 30);
  SetDevice(settings, 2);
  EXPECT_EQ(settings.previousDevice, KEYBOARD_DEVICE);
  EXPECT_EQ(settings.keyConfig.device, 2);
  EXPECT_EQ(settings.keyConfig.codes, DefaultKeyConfig(true).codes);
  SetDevice(settings, KEYBOARD_DEVICE);
  EXPECT_EQ(settings.keyConfig, DefaultKeyConfig(false));
  ResetBindings(settings, true);
  EXPECT_EQ(settings.keyConfig, DefaultKeyConfig(true));
}

TEST(OptionSettingsTest, AssignCodeSwapsWithTheButtonThatHadTheCode) {
  Input input;
  OptionScreen* screen = new OptionScreen(input);
  struct Case {
    int button, code, kind;
    std::array<int32_t, 7> codes;
    std::array<uint8_t, 7> kinds;
  } cases[] = {
      // ATTACK to X: JUMP, which had X, takes ATTACK's old Z.
      {Input::ATTACK, 45, 0, {200, 208, 203, 205, 45, 44, 57}, {}},
      // A key nobody has: nothing else moves.
      {Input::PAUSE, 28, 0, {200, 208, 203, 205, 44, 45, 28}, {}},
      // Its own key: no change.
      {Input::UP, 200, 0, {200, 208, 203, 205, 44, 45, 57}, {}},
      // A stick direction keeps its word, and only a code of the same word swaps.
      {Input::JUMP, 8, 1, {200, 208, 203, 205, 44, 8, 57}, {0, 0, 0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    screen->settings.keyConfig = DefaultKeyConfig(false);
    screen->capturing.fill(1);
    AssignCode(*screen, c.button, c.code, c.kind);
    EXPECT_EQ(screen->settings.keyConfig.codes, c.codes) << c.button << " " << c.code;
    EXPECT_EQ(screen->settings.keyConfig.kinds, c.kinds) << c.button << " " << c.code;
    EXPECT_EQ(screen->capturing[static_cast<size_t>(c.button)], 0);
  }
  // Pad bits: taking the UP bit moves UP to the old bit of the button.
  screen->settings.keyConfig = DefaultKeyConfig(true);
  AssignCode(*screen, Input::ATTACK, 8);
  EXPECT_EQ(screen->settings.keyConfig.codes, (std::array<int32_t, 7>{16, 1, 2, 4, 8, 32, 4096}));
  screen->Kill();
  RunSprites();
}

}  // namespace

namespace {

// The WINDOW SIZE row on displays of several sizes: a size that would not
// fit is skipped, full screen always is offered.
TEST(OptionSettingsTest, WindowSizesOfferedFitTheDisplay) {
  const struct {
    int w, h;
    std::vector<double> offered;  // RIGHT from FULL round to FULL
  } displays[] = {
      {1920, 1080, {0.5, 1.0, 1.5, 2.0, 0}},       // 2.5 is 1600 x 1200
      {1280, 1024, {0.5, 1.0, 1.5, 2.0, 0}},       // 2.0 is 1280 x 960
      {1280, 800, {0.5, 1.0, 1.5, 0}},
      {3840, 2160, {0.5, 1.0, 1.5, 2.0, 2.5, 0}},
      {600, 400, {0.5, 0}},                         // a small screen: 320 x 240 only
  };
  for (const auto& d : displays) {
    auto fits = [&d](double scale) { return platform::ScaleFits(scale, d.w, d.h); };
    std::vector<double> seen;
    double scale = 0;
    do {
      scale = StepWindowScale(scale, 1, fits);
      seen.push_back(scale);
    } while (scale != 0 && seen.size() < 10);
    const std::vector<double>& expected = d.offered;
    EXPECT_EQ(seen, expected) << d.w << " x " << d.h;
    // LEFT walks the same sizes the other way.
    std::vector<double> back;
    scale = 0;
    do {
      scale = StepWindowScale(scale, -1, fits);
      back.push_back(scale);
    } while (scale != 0 && back.size() < 10);
    std::vector<double> reversed(expected.rbegin() + 1, expected.rend());
    reversed.push_back(0);
    EXPECT_EQ(back, reversed) << d.w << " x " << d.h;
  }
}

}  // namespace
