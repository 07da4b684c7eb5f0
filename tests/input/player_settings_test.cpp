// kavun.ini: the players' own settings, read as key = value lines, damaged
// files falling back to the defaults, unknown keys kept on rewrite, and the
// file replaced whole.
#include "input/player_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The process id keeps test processes that run at the same time out of each other's files.
std::string Temp(const std::string& name) { return ::testing::TempDir() + name + "_" + std::to_string(getpid()); }

// Binary mode leaves line endings as they are, so the result can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PlayerSettingsTest, ValuesGoodAndDamaged) {
  const struct Case {
    std::string text;
    int music, effects;
    bool integer, flashing;
    // One problem for each rejected line: "-5" and "5x" make two, and each setting keeps its
    // default of 100 instead of being clamped to 0 or cut to 5. A misspelt key such as
    // integr_scaling counts as unknown, which is no problem. The text with a zero byte needs its
    // length of 39 spelled out, or the string would end at that byte.
    size_t problems;
  } cases[] = {
      {"", 100, 100, false, false, 0},
      {"music_volume = 40\neffects_volume=70\ninteger_scaling = 1\nreduce_flashing = 1\n", 40, 70, true, true, 0},
      {"music_volume = 0\neffects_volume = 100\n", 0, 100, false, false, 0},
      {"; a comment\n# another\n\nmusic_volume = 30 ; how loud\n", 30, 100, false, false, 0},
      {"music_volume = 101\n", 100, 100, false, false, 1},
      {"music_volume = -5\neffects_volume = 5x\n", 100, 100, false, false, 2},
      {"music_volume = loud\n", 100, 100, false, false, 1},
      {"music_volume = 99999999999999999999\n", 100, 100, false, false, 1},
      {"music_volume =\n", 100, 100, false, false, 1},
      {"integer_scaling = 2\nreduce_flashing = yes\n", 100, 100, false, false, 2},
      {"integer_scaling = 1\nintegr_scaling = 0\n", 100, 100, true, false, 0},
      {"this line has no equals sign\nmusic_volume = 20\n", 20, 100, false, false, 1},
      {"music_volume = 20\n" + std::string(400, 'x') + "\n", 20, 100, false, false, 1},
      {std::string("music_volume = 60\n\0effects_volume = 10\n", 39), 60, 100, false, false, 0},
      {"\xEF\xBB\xBFmusic_volume = 50\r\neffects_volume = 50\r\n", 50, 50, false, false, 0},
      {"\xff\xfe\x00\x01garbage\x80\x81", 100, 100, false, false, 1},
  };
  for (const Case& c : cases) {
    const PlayerSettings s = ParsePlayerSettings(c.text);
    EXPECT_EQ(s.musicVolume, c.music) << c.text;
    EXPECT_EQ(s.effectsVolume, c.effects) << c.text;
    EXPECT_EQ(s.integerScaling, c.integer) << c.text;
    EXPECT_EQ(s.reduceFlashing, c.flashing) << c.text;
    EXPECT_EQ(s.problems.size(), c.problems) << c.text;
    for (const std::string& problem : s.problems) EXPECT_FALSE(problem.empty());
  }
}

TEST(PlayerSettingsTest, UnknownKeysAreKeptOnRewrite) {
  const std::string text =
      "music_volume = 40\nlanguage = eo\n[newer]\ncolour = blue\nshade = 3\n[older]\nthing = 1\n";
  PlayerSettings s = ParsePlayerSettings(text);
  // The text has no effects_volume line, so this also shows that the writer puts out settings the
  // file never held.
  s.effectsVolume = 20;
  const std::string written = FormatPlayerSettings(s);
  // The four known settings come first in a fixed order, then the unknown lines in theirs.
  // "language" has to stay above [newer], or it would become part of that section.
  EXPECT_EQ(written,
            "music_volume = 40\neffects_volume = 20\ninteger_scaling = 0\nreduce_flashing = 0\nlanguage = eo\n"
            "[newer]\ncolour = blue\nshade = 3\n[older]\nthing = 1\n");
  // Read back, nothing is lost or doubled.
  const PlayerSettings again = ParsePlayerSettings(written);
  EXPECT_TRUE(again.SameChoices(s));
  // Comparing the text also covers the unknown lines and their order.
  EXPECT_EQ(FormatPlayerSettings(again), written);
}

TEST(PlayerSettingsTest, FilesMissingHugeAndUnwritable) {
  const std::string folder = Temp("player_settings");
  // Leftovers under the same process id would spoil the first check, which needs kavun.ini to be
  // absent.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/kavun.ini";

  PlayerSettings missing = LoadPlayerSettings(path);
  EXPECT_TRUE(missing.SameChoices(PlayerSettings{}));
  EXPECT_TRUE(missing.problems.empty()) << "a missing file is the first start, not a fault";

  // A huge file is read only in part.
  std::ofstream(path, std::ios::binary) << "music_volume = 10\n" << std::string(1 << 20, '\n');
  PlayerSettings huge = LoadPlayerSettings(path);
  EXPECT_EQ(huge.musicVolume, 10);
  // Blank lines are no problem in themselves, so the one reported here comes from the file's size.
  // The volume is still read because it stands at the very front.
  EXPECT_EQ(huge.problems.size(), 1u);

  // Written whole, and read back the same.
  PlayerSettings chosen;
  // Both values differ from the defaults, so a load that fell back to them would be noticed below.
  chosen.musicVolume = 30;
  chosen.reduceFlashing = true;
  ASSERT_TRUE(SavePlayerSettings(chosen, path));
  // The file replaced here was over a megabyte, so equality also shows that no tail of it remains.
  EXPECT_EQ(ReadAll(path), FormatPlayerSettings(chosen));
  EXPECT_TRUE(LoadPlayerSettings(path).SameChoices(chosen));

  // A folder that cannot be written: false, and the old file stays.
  if (geteuid() != 0) {
    // Mode 0500 allows reading but no new or renamed entries, while kavun.ini itself stays
    // writable. Root is not held back by these bits, hence the condition.
    chmod(folder.c_str(), 0500);
    PlayerSettings other;
    EXPECT_FALSE(SavePlayerSettings(other, path));
    // Write permission must be back before remove_all, which could not delete the entries
    // otherwise. The check above is an EXPECT, so this line runs even when it fails.
    chmod(folder.c_str(), 0700);
    EXPECT_TRUE(LoadPlayerSettings(path).SameChoices(chosen));
  }
  // A path that is a folder cannot be read as settings: the defaults.
  std::filesystem::create_directories(folder + "/dir.ini");
  EXPECT_TRUE(LoadPlayerSettings(folder + "/dir.ini").SameChoices(PlayerSettings{}));
  EXPECT_FALSE(SavePlayerSettings(chosen, folder + "/dir.ini"));
  std::filesystem::remove_all(folder);
}

}  // namespace
