// config.dat: its exact bytes, the round trip, files of the wrong length,
// a failed write that leaves the old file alone, and the names shown for
// keys, pad codes and devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "input/input.h"
#include "input/key_config.h"
#include "platform/platform.h"

namespace {

std::string Temp(const std::string& name) { return ::testing::TempDir() + "key_config_" + name; }

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(KeyConfigTest, ConfigDatIsThirtyNineLittleEndianBytes) {
  KeyConfig config;
  config.device = -1;
  config.codes = {200, 208, 203, 205, 0x12345678, -2, 4096};
  config.kinds = {0, 1, 0, 1, 0, 0, 255};
  std::string bytes = EncodeKeyConfigs({config});
  const std::string expected(
      "\xFF\xFF\xFF\xFF"
      "\xC8\0\0\0\xD0\0\0\0\xCB\0\0\0\xCD\0\0\0\x78\x56\x34\x12\xFE\xFF\xFF\xFF\0\x10\0\0"
      "\0\x01\0\x01\0\0\xFF",
      39);
  EXPECT_EQ(bytes, expected);

  std::string path = Temp("roundtrip.dat");
  ASSERT_EQ(SaveKeyConfig(1, &config, path), 0);
  EXPECT_EQ(Read(path), expected);
  Input input;
  ASSERT_EQ(LoadKeyConfig(input, path), 0);
  EXPECT_EQ(input.keyConfigs[0], config);
}

TEST(KeyConfigTest, AFileOfAnyOtherLengthIsRefusedWhole) {
  KeyConfig bound = DefaultKeyConfig(false);
  bound.codes[Input::ATTACK] = 30;
  for (size_t length : {0u, 38u, 40u, 78u}) {
    std::string path = Temp("length.dat");
    Write(path, std::string(length, '\x07'));
    Input input;
    input.SetKeyConfig({bound});
    EXPECT_EQ(LoadKeyConfig(input, path), 1) << length;
    EXPECT_EQ(input.keyConfigs[0], bound) << length;  // nothing was read
  }
  Input input;
  EXPECT_EQ(LoadKeyConfig(input, Temp("no-such-file.dat")), 2);
}

TEST(KeyConfigTest, AFailedWriteIsReportedAndLeavesNoTemporaryFile) {
  // The target is a folder: the new file cannot be renamed over it.
  std::string folder = Temp("folder.dat");
  std::filesystem::create_directories(folder);
  KeyConfig config = DefaultKeyConfig(true);
  EXPECT_EQ(SaveKeyConfig(1, &config, folder), -1);
  EXPECT_EQ(SaveKeyConfig(1, &config, Temp("missing-folder/config.dat")), -1);
  for (const auto& entry : std::filesystem::directory_iterator(::testing::TempDir()))
    EXPECT_EQ(entry.path().filename().string().find("key_config_folder.dat.tmp"), std::string::npos);
}

// A file of the right length whose codes name no key or pad bit (all 0, a
// damaged file) would leave ATTACK, the menus' confirm, unreachable: those
// buttons get their defaults; good codes, and any device that is neither
// the keyboard nor a pad, stay as stored.
TEST(KeyConfigTest, CodesThatNameNoKeyGetTheirDefaults) {
  const KeyConfig keys = DefaultKeyConfig(false), pad = DefaultKeyConfig(true);
  auto config = [](int device, std::array<int32_t, BUTTON_COUNT> codes, std::array<uint8_t, BUTTON_COUNT> kinds = {}) {
    KeyConfig c;
    c.device = device;
    c.codes = codes;
    c.kinds = kinds;
    return c;
  };
  const struct {
    const char* name;
    KeyConfig stored, repaired;
    int count;
  } cases[] = {
      {"every key code 0", config(KEYBOARD_DEVICE, {0, 0, 0, 0, 0, 0, 0}), keys, 7},
      {"codes beyond the scan codes", config(KEYBOARD_DEVICE, {200, 208, 256, -1, 44, 45, 1 << 30}, {0, 0, 9, 9, 0, 0, 0}),
       config(KEYBOARD_DEVICE, {200, 208, 203, 205, 44, 45, 57}, {0, 0, 0, 0, 0, 0, 0}), 3},
      {"good keys", config(KEYBOARD_DEVICE, {17, 31, 30, 32, 36, 37, 255}), config(KEYBOARD_DEVICE, {17, 31, 30, 32, 36, 37, 255}), 0},
      {"every pad code 0", config(1, {0, 0, 0, 0, 0, 0, 0}), pad, 7},
      {"pad codes of two bits", config(3, {8, 1, 2, 4, 48, 32, 4096}, {1, 0, 0, 0, 1, 1, 0}),
       config(3, {8, 1, 2, 4, 16, 32, 4096}, {1, 0, 0, 0, 0, 1, 0}), 1},
      {"no device", config(NO_DEVICE, {0, 0, 0, 0, 0, 0, 0}), config(NO_DEVICE, {0, 0, 0, 0, 0, 0, 0}), 0},
      {"an absurd device", config(0x7FFFFFFF, {0, 0, 0, 0, 0, 0, 0}), config(0x7FFFFFFF, {0, 0, 0, 0, 0, 0, 0}), 0},
  };
  for (const auto& c : cases) {
    KeyConfig repaired = c.stored;
    EXPECT_EQ(RepairKeyConfig(repaired), c.count) << c.name;
    EXPECT_EQ(repaired, c.repaired) << c.name;
  }
}

TEST(KeyConfigTest, DefaultBindings) {
  KeyConfig keys = DefaultKeyConfig(false), pad = DefaultKeyConfig(true);
  EXPECT_EQ(keys.device, KEYBOARD_DEVICE);
  EXPECT_EQ(keys.codes, (std::array<int32_t, 7>{200, 208, 203, 205, 44, 45, 57}));
  EXPECT_EQ(pad.device, 1);
  EXPECT_EQ(pad.codes, (std::array<int32_t, 7>{8, 1, 2, 4, 16, 32, 4096}));
  EXPECT_EQ(pad.kinds, (std::array<uint8_t, 7>{}));
}

TEST(KeyConfigTest, NamesShownForKeysPadCodesAndDevices) {
  const std::pair<int, const char*> keys[] = {{-1, "N/A"}, {2, "1"},      {11, "0"},    {16, "Q"},    {25, "P"},
                                              {28, "ENTER"}, {30, "A"},   {38, "L"},    {44, "Z"},    {50, "M"},
                                              {57, "SPACE"}, {200, "UP"}, {203, "LEFT"}, {205, "RIGHT"}, {208, "DOWN"},
                                              {1, "ESC"},  {29, "L CTRL"}, {42, "L SHIFT"}, {15, "TAB"}, {156, "NUM ENTER"},
                                              {255, ""},    {-7, ""},     {100000, ""}};
  for (const auto& k : keys) EXPECT_EQ(KeyName(k.first), k.second) << k.first;
  // Every key the keyboard reader knows can be bound, so each shows a name
  // that fits the value column (ten cells) in letters the menu font has.
  for (int code : platform::KnownKeyCodes()) {
    const std::string name = KeyName(code);
    EXPECT_FALSE(name.empty()) << code;
    EXPECT_LE(name.size(), 10u) << name;
    for (char c : name) EXPECT_TRUE(c == ' ' || c == '.' || (c >= '/' && c <= '[')) << name;
  }
  const std::pair<int, const char*> codes[] = {{1, "DOWN"}, {2, "LEFT"}, {4, "RIGHT"}, {8, "UP"},  {16, "1"},
                                               {4096, "9"}, {static_cast<int>(0x80000000u), "28"},
                                               {-1, "N/A"}, {0, ""},     {3, ""},      {48, ""}};
  for (const auto& c : codes) EXPECT_EQ(PadCodeName(c.first), c.second) << c.first;
  const std::pair<int, const char*> devices[] = {{4096, "KEY"}, {1, "PAD1"}, {16, "PAD16"}, {-1, "N/A"}, {0, ""}, {17, ""}};
  for (const auto& d : devices) EXPECT_EQ(DeviceName(d.first), d.second) << d.first;
}

}  // namespace
