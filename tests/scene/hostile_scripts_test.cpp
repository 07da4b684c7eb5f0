// Scripts are outside input: every hostile enemy.lua and event.lua of
// tests/data/scripts/ (named enemy_*.lua or event_*.lua) is played headless
// through story mode on a fixture map with scripted enemies and the bird
// flag. Each must leave a running game that plays the replay to its end
// (no crash, hang or sanitizer report), a failing event script with exactly
// one box; and our own scripts the same with none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kMaps = {"story_scripts"};
// Walk right past both green bees, long enough for their scripts to run.
const char* const kWalk = "180 RIGHT\n1 Z\n40\n100 LEFT\n";

int BoxCount(const std::vector<std::string>& trace) {
  int boxes = 0;
  for (const std::string& line : trace) {
    const std::string list = Field(line, "boxes");
    for (size_t at = list.find("[\""); at != std::string::npos; at = list.find("[\"", at + 1)) ++boxes;
  }
  return boxes;
}

std::string Text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A story game whose enemy.lua or event.lua is this text instead of ours.
class ScriptedGame : public StorySandbox {
 public:
  ScriptedGame(const std::string& name, const std::string& scriptFile, const std::string& text)
      : StorySandbox(name, "story_scripts", 300, kMaps) {
    // The sandbox links the game's own scripts: unlink before writing, or
    // the game folder's script would be overwritten.
    fs::remove(Path(scriptFile));
    Write(scriptFile, text);
  }
};

std::vector<std::string> HostileScripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(std::string(KAVUN_TEST_DATA) + "/scripts"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class HostileScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(HostileScriptTest, LeavesAPlayableGame) {
  const std::string name = GetParam();
  const std::string target = name.rfind("enemy_", 0) == 0 ? "enemy.lua" : "event.lua";
  ScriptedGame game("hostile_" + name.substr(0, name.size() - 4), target,
                    Text(std::string(KAVUN_TEST_DATA) + "/scripts/" + name));
  ASSERT_EQ(game.Play(kWalk, "", "--no-render"), 0) << game.Read("out.txt");
  EXPECT_GT(game.StoryTrace().size(), 300u) << "the game played on to the replay's end";
  // A broken event script says so once (a flood of enemies is no error);
  // a broken enemy.lua only on the debugger output.
  const bool failing = target == "event.lua" && name.find("flood") == std::string::npos;
  EXPECT_EQ(BoxCount(game.Trace()), failing ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, HostileScriptTest, testing::ValuesIn(HostileScripts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(0, info.param.size() - 4);
                         });

TEST(OwnScriptsTest, PlayWithoutAMessage) {
  StorySandbox game("own_scripts", "story_scripts", 300, kMaps);
  ASSERT_EQ(game.Play(kWalk, "", "--no-render"), 0);
  const std::vector<std::string> story = game.StoryTrace();
  EXPECT_EQ(BoxCount(game.Trace()), 0);
  // The green bees were made, and the birds the flag calls in.
  bool bee = false, bird = false;
  for (const std::string& line : story) {
    const std::string enemies = Field(line, "enemies");
    bee = bee || enemies.find("[26,") != std::string::npos;
    bird = bird || enemies.find("[4,") != std::string::npos;
  }
  EXPECT_TRUE(bee);
  EXPECT_TRUE(bird);
  EXPECT_EQ(game.Read("out.txt").find("error"), std::string::npos) << game.Read("out.txt");
}

}  // namespace
