// Input::Update on replayed devices: held counts, the bound key only, pads
// with the default keys as a fallback, what the capture reads (lastDevice,
// lastCode) and the direction word built from the stick and hats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "input/input.h"
#include "platform/platform.h"

namespace {

// Runs the platform headless on a replay; Step pumps once and updates.
class InputTest : public ::testing::Test {
 protected:
  void Start(const std::string& steps, int pads = 0) {
    // Test processes run side by side: each writes its own replay.
    std::string path = ::testing::TempDir() + "input_test_" + std::to_string(getpid()) + ".replay";
    std::ofstream(path) << "kavun-replay 1\npads " << pads << "\n" << steps;
    platform::PlatformOptions options;
    options.headless = true;
    options.replayPath = path;
    platform::Configure(options);
    ASSERT_EQ(platform::Init(), 0);
    input = std::make_unique<Input>();
  }
  void TearDown() override { platform::Shutdown(); }

  void Step() {
    ASSERT_EQ(platform::ProcessMessages(), 0);
    input->Update();
  }
  // The held count of button b on each of n frames.
  std::vector<int> Counts(int b, int n) {
    std::vector<int> counts;
    for (int i = 0; i < n; ++i) {
      Step();
      counts.push_back(input->held[0][static_cast<size_t>(b)]);
    }
    return counts;
  }

  std::unique_ptr<Input> input;
};

TEST_F(InputTest, HeldCountsRiseWhileHeldAndDropToZero) {
  Start("1\n3 Z\n1\n1 LEFT RIGHT\n");
  EXPECT_EQ(Counts(Input::ATTACK, 5), (std::vector<int>{0, 1, 2, 3, 0}));
  Step();
  EXPECT_EQ(input->held[0][Input::LEFT], 1);  // both directions count; callers decide
  EXPECT_EQ(input->held[0][Input::RIGHT], 1);
}

TEST_F(InputTest, WithTheKeyboardOnlyTheBoundKeyCounts) {
  Start("1 Z\n1 A\n1 A\n");
  KeyConfig config = DefaultKeyConfig(false);
  config.codes[Input::ATTACK] = 30;  // A
  config.codes[Input::JUMP] = 300;   // out of the scan-code range: unbound
  config.codes[Input::PAUSE] = -4;
  input->SetKeyConfig({config});
  EXPECT_EQ(Counts(Input::ATTACK, 3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(input->held[0][Input::JUMP], 0);
  EXPECT_EQ(input->held[0][Input::PAUSE], 0);
}

TEST_F(InputTest, APadDrivesItsBitsAndTheDefaultKeysStillWork) {
  Start("1 pad=0x10\n1 Z\n1 rx=500\n1 pov=9000\n1 pov=-1\n", 1);
  KeyConfig config = DefaultKeyConfig(true);
  config.codes[Input::JUMP] = 4;  // right stick right
  config.kinds[Input::JUMP] = PAD_DIRECTION_WORD;
  config.codes[Input::PAUSE] = 64;  // hat 0 right
  config.kinds[Input::PAUSE] = PAD_DIRECTION_WORD;
  input->SetKeyConfig({config});
  EXPECT_EQ(Counts(Input::ATTACK, 2), (std::vector<int>{1, 2}));  // pad button 1, then Z
  Step();
  EXPECT_EQ(input->held[0][Input::JUMP], 1);
  EXPECT_EQ(input->held[0][Input::ATTACK], 0);
  EXPECT_EQ(Counts(Input::PAUSE, 2), (std::vector<int>{1, 0}));
}

TEST_F(InputTest, AConfiguredPadThatIsNotThereFallsBackToTheDefaultKeys) {
  for (int device : {1, 0, -1, 99}) {
    Start("1 UP\n1 Z\n1 X\n1 SPACE\n1 A\n");
    KeyConfig config = DefaultKeyConfig(true);
    config.device = device;
    input->SetKeyConfig({config});
    EXPECT_EQ(Counts(Input::UP, 1), (std::vector<int>{1})) << device;
    EXPECT_EQ(Counts(Input::ATTACK, 1), (std::vector<int>{1})) << device;
    EXPECT_EQ(Counts(Input::JUMP, 1), (std::vector<int>{1})) << device;
    EXPECT_EQ(Counts(Input::PAUSE, 1), (std::vector<int>{1})) << device;
    Step();
    for (int b = 0; b < BUTTON_COUNT; ++b) EXPECT_EQ(input->held[0][static_cast<size_t>(b)], 0) << device;
    platform::Shutdown();
  }
}

TEST_F(InputTest, LastDeviceAndCodeAreWhatACaptureReads) {
  Start("1\n1 Z X\n1 pad=0x10\n1 pad=0x30\n1 Z pad=0x40\n1 ry=-300\n1 rx=10 ry=10\n", 1);
  struct Expected {
    int device, code, kind;
  } frames[] = {
      {0, 0, PAD_BUTTON_WORD},
      {KEYBOARD_DEVICE, 45, PAD_BUTTON_WORD},  // the highest scan code held
      {1, 16, PAD_BUTTON_WORD},
      {1, 0, PAD_BUTTON_WORD},  // two buttons: no single code
      {1, 64, PAD_BUTTON_WORD},  // the pad wins over the keyboard
      {1, 8, PAD_DIRECTION_WORD},  // stick up
      {1, 0, PAD_DIRECTION_WORD},  // diagonal: two bits
  };
  for (const Expected& e : frames) {
    Step();
    EXPECT_EQ(input->lastDevice, e.device);
    EXPECT_EQ(input->lastCode, e.code);
    EXPECT_EQ(input->lastKind, e.kind);
  }
}

TEST(DirectionWordTest, StickAndHatBits) {
  std::array<int, HAT_COUNT> centred;
  centred.fill(-1);
  EXPECT_EQ(DirectionWord(0, 0, centred), 0);
  EXPECT_EQ(DirectionWord(0, 1, centred), 1);
  EXPECT_EQ(DirectionWord(-1, 0, centred), 2);
  EXPECT_EQ(DirectionWord(1, -1, centred), 4 | 8);
  const int DOWN = 1, LEFT = 2, RIGHT = 4, UP = 8;  // hat bits, shifted by 4 + 4j
  const std::pair<int, int> angles[] = {
      {0, UP},           {2249, UP},          {2250, UP | RIGHT}, {6750, UP | RIGHT}, {6751, RIGHT},
      {9000, RIGHT},     {11250, RIGHT | DOWN}, {15751, DOWN},    {18000, DOWN},      {20250, DOWN | LEFT},
      {24751, LEFT},     {27000, LEFT},       {29250, LEFT | UP}, {33751, UP},        {36000, UP},
  };
  for (const auto& a : angles) {
    for (int hat : {0, 6}) {
      std::array<int, HAT_COUNT> hats = centred;
      hats[static_cast<size_t>(hat)] = a.first;
      EXPECT_EQ(DirectionWord(0, 0, hats), a.second << (4 + 4 * hat)) << a.first << " on hat " << hat;
    }
  }
}

}  // namespace
