// The options screen, played headless in a private game folder: window
// size and credits, capturing bindings from the keyboard and a pad, SET
// KEYS ALL, DEFAULT, and what EXIT and Escape leave in config.dat and
// config.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scene/game_sandbox.h"

namespace {

// From the start to the options screen reading input, with the keys the
// bindings in use give DOWN and ATTACK.
std::string ToOptions(const std::string& confirm = "Z", const std::string& down = "DOWN") {
  return "30\n1 " + down + "\n2\n1 " + down + "\n2\n1 " + confirm + "\n60\n";
}

std::string Press(const std::string& key, int times = 1) {
  std::string steps;
  for (int i = 0; i < times; ++i) steps += "1 " + key + "\n2\n";
  return steps;
}

// Confirms the row under the cursor and lets the fade back to the title run.
std::string Confirm(const std::string& key = "Z") { return "1 " + key + "\n60\n"; }

const std::string kDefaultKeys = ConfigBytes(4096, {200, 208, 203, 205, 44, 45, 57});

// Each distinct value a field of the options object takes, in order.
std::vector<std::string> OptionValues(const std::vector<std::string>& trace, const std::string& name) {
  std::vector<std::string> values;
  for (const std::string& line : trace) {
    std::string options = Field(line, "options");
    if (options.empty() || options == "null") continue;
    std::string value = Field(options, name);
    if (values.empty() || values.back() != value) values.push_back(value);
  }
  return values;
}

bool SceneRan(const std::vector<std::string>& trace, const std::string& scene) {
  for (const std::string& line : trace)
    if (Field(line, "scene") == scene) return true;
  return false;
}

TEST(OptionScreenTest, WindowSizeWrapsThroughFullAndExitSavesAndApplies) {
  GameSandbox game("options_window");
  std::string steps = ToOptions() + Press("RIGHT", 4) + Press("LEFT") + Press("RIGHT") +  // 1.5 2 2.5 FULL 2.5 FULL
                      Press("DOWN") + Press("RIGHT", 2) +                                // credits 4 -> 1 -> 2
                      Press("UP", 2) + Confirm() + "5\n";
  ASSERT_EQ(game.Run(steps), 0);
  std::vector<std::string> trace = game.Trace();
  EXPECT_EQ(OptionValues(trace, "scale"), (std::vector<std::string>{"1", "1.5", "2", "2.5", "0", "2.5", "0"}));
  EXPECT_EQ(OptionValues(trace, "creditsSetting"), (std::vector<std::string>{"4", "1", "2"}));
  EXPECT_EQ(Field(trace.front(), "window"), "1");
  EXPECT_EQ(Field(trace.back(), "window"), "0");  // full screen at once
  EXPECT_EQ(Field(trace.back(), "scene"), "2");
  EXPECT_EQ(Field(trace.back(), "credits"), "2");  // the title hands out the new setting
  EXPECT_EQ(game.Read("config.ini"), "0\n2\n");
  EXPECT_EQ(game.Read("config.dat"), kDefaultKeys);

  // The next start begins full screen with two credits.
  ASSERT_EQ(game.Run("5\n"), 0);
  EXPECT_EQ(Field(game.Trace().front(), "window"), "0");
  EXPECT_EQ(Field(game.Trace().front(), "credits"), "2");
}

TEST(OptionScreenTest, BindingAttackToTheJumpKeyMovesJumpToTheOldKey) {
  GameSandbox game("options_rebind");
  std::string steps = ToOptions() + Press("DOWN", 8) +  // the ATTACK row
                      "1 Z\n2\n2 X\n3\n" +              // capture: release Z, press X
                      Press("DOWN", 4) + Confirm() +    // EXIT, still with Z until it applies
                      "1 X\n40\n";                      // X now confirms on the title
  ASSERT_EQ(game.Run(steps), 0);
  std::vector<std::string> trace = game.Trace();
  EXPECT_EQ(OptionValues(trace, "capturing"),
            (std::vector<std::string>{"[0,0,0,0,0,0,0]", "[0,0,0,0,1,0,0]", "[0,0,0,0,0,0,0]"}));
  EXPECT_EQ(OptionValues(trace, "codes").back(), "[200,208,203,205,45,44,57]");
  EXPECT_EQ(game.Read("config.dat"), ConfigBytes(4096, {200, 208, 203, 205, 45, 44, 57}));
  EXPECT_EQ(game.Read("config.ini"), "1\n4\n");
  EXPECT_TRUE(SceneRan(trace, "3"));
}

TEST(OptionScreenTest, EscapeLeavesBothFilesAsTheyWere) {
  GameSandbox game("options_escape");
  std::string keys = ConfigBytes(4096, {200, 208, 203, 205, 30, 45, 57});  // ATTACK on A
  game.Write("config.dat", keys);
  game.Write("config.ini", "2\n3\n");
  std::string steps = ToOptions("A") + Press("RIGHT") + Press("DOWN", 8) + "1 A\n2\n2 K\n3\n" + "1 ESC\n5\n";
  ASSERT_EQ(game.Run(steps, KeysLine(4096, {200, 208, 203, 205, 30, 45, 57})), 0);
  std::vector<std::string> trace = game.Trace();
  EXPECT_EQ(Field(trace.front(), "window"), "2");
  EXPECT_EQ(Field(trace.front(), "credits"), "3");
  EXPECT_EQ(OptionValues(trace, "scale"), (std::vector<std::string>{"2", "2.5"}));
  EXPECT_EQ(OptionValues(trace, "codes").back(), "[200,208,203,205,37,45,57]");
  EXPECT_EQ(Field(trace.back(), "window"), "2");
  EXPECT_EQ(game.Read("config.dat"), keys);
  EXPECT_EQ(game.Read("config.ini"), "2\n3\n");
  EXPECT_EQ(game.Listing().find(".tmp"), std::string::npos) << game.Listing();
}

TEST(OptionScreenTest, APadChosenAsDeviceIsBoundFromThePadOnly) {
  GameSandbox game("options_pad");
  std::string steps = ToOptions() + Press("DOWN", 3) +  // DEVICE
                      "1 Z\n2\n2 pad=0x10\n3\n" +        // the pad's first press picks it
                      Press("DOWN", 5) +                 // ATTACK
                      "1 Z\n2\n3 C\n2\n2 pad=0x40\n3\n" +  // C on the keyboard is ignored
                      Press("DOWN") +                    // JUMP
                      "1 Z\n2\n2 pad=0x30\n3\n" +        // two buttons at once: code 0
                      Press("DOWN", 3) + Confirm() + "1 pad=0x40\n40\n";
  ASSERT_EQ(game.Run(steps, "pads 1\n"), 0);
  std::vector<std::string> trace = game.Trace();
  EXPECT_EQ(OptionValues(trace, "device"), (std::vector<std::string>{"4096", "-1", "1"}));
  EXPECT_EQ(game.Read("config.dat"), ConfigBytes(1, {8, 1, 2, 4, 64, 0, 4096}));
  EXPECT_TRUE(SceneRan(trace, "3"));  // pad button 3 confirms on the title
}

TEST(OptionScreenTest, SetKeysAllTakesTheDeviceThenEveryButton) {
  GameSandbox game("options_all");
  std::string steps = ToOptions() + Press("DOWN", 2) + "1 Z\n2\n1 Z\n2\n";  // SET KEYS ALL, the keyboard
  for (const char* key : {"W", "S", "A", "D", "J", "K", "L"}) steps += std::string("2 ") + key + "\n2\n";
  steps += Press("DOWN", 2) + Confirm() + "1 J\n40\n";
  ASSERT_EQ(game.Run(steps), 0);
  std::vector<std::string> trace = game.Trace();
  EXPECT_EQ(game.Read("config.dat"), ConfigBytes(4096, {17, 31, 30, 32, 36, 37, 38}));
  EXPECT_TRUE(SceneRan(trace, "3"));
}

TEST(OptionScreenTest, DefaultResetsScaleAndBindingsButNotCredits) {
  GameSandbox game("options_default");
  game.Write("config.dat", ConfigBytes(4096, {17, 31, 30, 32, 36, 37, 38}));
  game.Write("config.ini", "2\n3\n");
  // Until EXIT applies the new bindings, W, S and J move and confirm.
  ASSERT_EQ(game.Run(ToOptions("J", "S") + Press("W", 2) + "1 J\n2\n" + Press("S") + Confirm("J"),
                     KeysLine(4096, {17, 31, 30, 32, 36, 37, 38})),
            0);
  EXPECT_EQ(game.Read("config.dat"), kDefaultKeys);
  EXPECT_EQ(game.Read("config.ini"), "1\n3\n");
}

TEST(OptionScreenTest, EscapeCancelsACaptureWaitingForAPadThatIsNotThere) {
  GameSandbox game("options_absent_pad");
  std::string padTwo = ConfigBytes(2, {8, 1, 2, 4, 16, 32, 4096});
  game.Write("config.dat", padTwo);  // the default keys stand in for the missing pad
  std::string steps = ToOptions() + Press("DOWN", 8) + "1 Z\n2\n2 X\n2\n1 ESC\n10\n";
  ASSERT_EQ(game.Run(steps, KeysLine(2, {8, 1, 2, 4, 16, 32, 4096})), 0);
  std::vector<std::string> trace = game.Trace();
  size_t capture = trace.size();
  for (size_t i = 0; i < trace.size(); ++i)
    if (Field(Field(trace[i], "options"), "capturing") == "[0,0,0,0,1,0,0]") capture = i;
  ASSERT_LT(capture, trace.size());
  // Back on the screen after a tap of Escape: the ten idle frames run.
  EXPECT_EQ(trace.size() - capture - 1, 11u);
  std::string last = Field(trace.back(), "options");
  EXPECT_EQ(Field(last, "capturing"), "[0,0,0,0,0,0,0]");
  EXPECT_EQ(Field(last, "codes"), "[8,1,2,4,16,32,4096]");
  EXPECT_EQ(game.Read("config.dat"), padTwo);
}

// A save that cannot be written (here a folder stands where the file goes,
// which even the super-user cannot replace) is told in a box; the chosen
// settings still hold for the run.
TEST(OptionScreenTest, ASettingsSaveThatFailsIsToldAndHoldsForTheRun) {
  for (const char* blocked : {"config.ini", "config.dat", "kavun.ini"}) {
    GameSandbox game(std::string("options_blocked_") + blocked[7]);
    std::filesystem::create_directory(game.Path(blocked));
    std::string steps = ToOptions() + Press("DOWN") + Press("RIGHT") +  // credits 4 -> 1
                        Press("UP", 2) + Confirm() + "5\n";               // up past the top to EXIT
    ASSERT_EQ(game.Run(steps), 0) << blocked;
    std::vector<std::string> trace = game.Trace();
    std::string boxes;
    for (const std::string& line : trace)
      if (Field(line, "boxes") != "[]") boxes += Field(line, "boxes");
    EXPECT_NE(boxes.find("[\"SaveSettings\",\"" + game.Path("config.ini") + " / " + game.Path("config.dat") + " / " +
                         game.Path("kavun.ini")),
              std::string::npos)
        << blocked << ": " << boxes;
    EXPECT_EQ(Field(trace.back(), "scene"), "2") << blocked;
    EXPECT_EQ(Field(trace.back(), "credits"), "1") << blocked;
    EXPECT_TRUE(std::filesystem::is_directory(game.Path(blocked))) << blocked;
    EXPECT_EQ(game.Listing().find(".tmp"), std::string::npos) << game.Listing();
  }
}

TEST(OptionScreenTest, DamagedOrMissingSettingsNeverStopTheGame) {
  struct Case {
    const char* name;
    std::string configDat;  // "" for no file
    std::string configIni;
    std::string datAfter;
    const char* window;
    const char* credits;
  } cases[] = {
      {"missing", "", "", kDefaultKeys, "1", "4"},
      {"short", std::string(38, '\x01'), "1\n4\n", kDefaultKeys, "1", "4"},
      {"long", std::string(40, '\x01'), "0.5\n2\n", kDefaultKeys, "0.5", "2"},
      {"not_a_number", kDefaultKeys, "wide\n3\n", kDefaultKeys, "1", "4"},
      // Codes that name no key get their defaults; the file is written so.
      {"senseless", ConfigBytes(4096, {-5, 300, 1 << 30, 256, -1, 255, 0}, {9, 9, 9, 9, 9, 9, 9}), "-3\n99\n",
       ConfigBytes(4096, {200, 208, 203, 205, 44, 255, 57}, {0, 0, 0, 0, 0, 9, 0}), "0", "4"},
      {"all_zero", std::string(39, '\0'), "1\n4\n", ConfigBytes(0, {0, 0, 0, 0, 0, 0, 0}), "1", "4"},
      {"zero_codes", ConfigBytes(4096, {0, 0, 0, 0, 0, 0, 0}), "1\n4\n", kDefaultKeys, "1", "4"},
  };
  for (const Case& c : cases) {
    GameSandbox game(std::string("options_damaged_") + c.name);
    if (!c.configDat.empty()) game.Write("config.dat", c.configDat);
    if (!c.configIni.empty()) game.Write("config.ini", c.configIni);
    ASSERT_EQ(game.Run("30\n1 UP\n1 DOWN\n1 LEFT\n1 RIGHT\n1 Z\n1 X\n1 SPACE\n20\n"), 0) << c.name;
    std::vector<std::string> trace = game.Trace();
    ASSERT_FALSE(trace.empty()) << c.name;
    EXPECT_EQ(game.Read("config.dat"), c.datAfter) << c.name;
    EXPECT_EQ(Field(trace.front(), "window"), c.window) << c.name;
    EXPECT_EQ(Field(trace.front(), "credits"), c.credits) << c.name;
    EXPECT_EQ(game.Exists("config.ini"), !c.configIni.empty()) << c.name;
  }
}

}  // namespace

namespace {

// PAUSE opens MORE OPTIONS: volumes in steps of 10, the two switches, and
// back; EXIT writes kavun.ini beside config.ini with the keys the game does
// not know kept, Escape leaves it as it was.
TEST(OptionScreenTest, MoreOptionsAreSavedByExitOnly) {
  const std::string before = "music_volume = 50\nlanguage = eo\n[newer]\ncolour = blue\n";
  const std::string more = Press("SPACE") + Press("LEFT", 2) +  // music 50 -> 30
                           Press("DOWN") + Press("RIGHT") + Press("LEFT") +  // effects 100 stays, then 90
                           Press("DOWN") + Press("Z") +  // integer scaling on
                           Press("DOWN") + Press("RIGHT") +  // reduce flashing on
                           Press("DOWN") + Press("Z");  // BACK
  for (bool exit : {true, false}) {
    GameSandbox game(exit ? "options_more_exit" : "options_more_escape");
    game.Write("kavun.ini", before);
    const std::string leave = exit ? Press("UP") + Confirm() + "5\n" : "1 ESC\n5\n";
    ASSERT_EQ(game.Run(ToOptions() + more + leave), 0) << game.Read("out.txt");
    const std::vector<std::string> trace = game.Trace();
    std::vector<std::string> pages, music;
    for (const std::string& line : trace) {
      const std::string page = Field(Field(line, "moreOptions"), "page");
      if (!page.empty() && (pages.empty() || pages.back() != page)) pages.push_back(page);
      const std::string volume = Field(Field(line, "moreOptions"), "musicVolume");
      if (!volume.empty() && (music.empty() || music.back() != volume)) music.push_back(volume);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_EQ(music, (std::vector<std::string>{"50", "40", "30"}));
    if (exit) {
      EXPECT_EQ(game.Read("kavun.ini"),
                "music_volume = 30\neffects_volume = 90\ninteger_scaling = 1\nreduce_flashing = 1\nlanguage = eo\n"
                "[newer]\ncolour = blue\n");
    } else {
      EXPECT_EQ(game.Read("kavun.ini"), before);
    }
  }
}

}  // namespace
