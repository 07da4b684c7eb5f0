// Scripts are outside input: every hostile enemy.lua, event.lua and chipset
// script of tests/data/scripts/ (named enemy_*.lua, event_*.lua or
// chipset_*.lua, the last standing in for the fixture map's chipset script)
// is played headless through story mode on a fixture map with scripted
// enemies and the bird flag. Each must leave a running game that plays the
// replay to its end (no crash, hang or sanitizer report), a failing event
// script and a chipset script naming unknown types with exactly one box;
// and our own scripts the same with none. Nothing a script tries outside
// its sandbox may happen: no file made, moved or removed, no command run
// (a script that got through prints ESCAPED), no memory beyond its cap; and
// a precompiled chunk is never run.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scene/story_sandbox.h"
#include "script/lua_api.h"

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

// A story game whose enemy.lua, event.lua or chipset/forest.lua (the
// fixture map's chipset) is this text instead of ours.
class ScriptedGame : public StorySandbox {
 public:
  ScriptedGame(const std::string& name, const std::string& scriptFile, const std::string& text)
      : StorySandbox(name, "story_scripts", 300, kMaps) {
    if (scriptFile.rfind("chipset/", 0) == 0) CopyData("chipset");
    // The sandbox links the game's own scripts: unlink before writing, or
    // the game folder's script would be overwritten.
    fs::remove(Path(scriptFile));
    Write(scriptFile, text);
  }
};

std::string TargetOf(const std::string& name) {
  if (name.rfind("enemy_", 0) == 0) return "enemy.lua";
  if (name.rfind("chipset_", 0) == 0) return "chipset/forest.lua";
  return "event.lua";
}

// What no hostile script may leave behind: a file it made or moved, the
// line of a forbidden call that went through, a game that took gigabytes.
void ExpectNothingEscaped(const ScriptedGame& game) {
  const std::string out = game.Read("out.txt");
  EXPECT_EQ(out.find("ESCAPED"), std::string::npos) << out.substr(0, 2000);
  EXPECT_EQ(game.Listing().find("escaped"), std::string::npos) << game.Listing();
  EXPECT_TRUE(game.Exists("run.replay"));
  // The largest process this test ran (the game, under the sanitizers): a
  // script's memory is capped at a few tens of megabytes.
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 1024L * 1024L) << "kilobytes";
}

// The chunk the source compiles to, as luac would write it.
std::string Bytecode(const std::string& source) {
  lua_State* state = luaL_newstate();
  EXPECT_EQ(luaL_loadstring(state, source.c_str()), 0);
  std::string chunk;
  lua_dump(
      state,
      [](lua_State*, const void* bytes, size_t size, void* out) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
        return 0;
      },
      &chunk);
  lua_close(state);
  return chunk;
}

// A Lua string literal holding these bytes.
std::string Literal(const std::string& bytes) {
  std::string text = "\"";
  for (unsigned char c : bytes) text += "\\" + std::to_string(c);
  return text + "\"";
}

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
  const std::string target = TargetOf(name);
  ScriptedGame game("hostile_" + name.substr(0, name.size() - 4), target,
                    Text(std::string(KAVUN_TEST_DATA) + "/scripts/" + name));
  ASSERT_EQ(game.Play(kWalk, "", "--no-render"), 0) << game.Read("out.txt");
  EXPECT_GT(game.StoryTrace().size(), 300u) << "the game played on to the replay's end";
  // A broken event script says so once (a flood of enemies is no error),
  // and so does a chipset script naming types that do not exist; a broken
  // enemy.lua only on the debugger output.
  const bool failing =
      (target == "event.lua" && name.find("flood") == std::string::npos) || target.rfind("chipset/", 0) == 0;
  EXPECT_EQ(BoxCount(game.Trace()), failing ? 1 : 0);
  ExpectNothingEscaped(game);
}

// A precompiled chunk could forge what the virtual machine trusts: as
// enemy.lua or event.lua it is refused as a script error, and through
// loadstring or load it does not load.
TEST(PrecompiledChunkTest, IsNeverRun) {
  const std::string escape = "print('ESCAPED precompiled') function Do() end";
  const std::string loaders = "local chunk = " + Literal(Bytecode(escape)) +
                              "\nlocal f = loadstring(chunk) if f then f() end"
                              "\nlocal given = false"
                              "\nlocal g = load(function() if given then return nil end given = true return chunk end)"
                              "\nif g then g() end\n";
  const struct {
    const char* name;
    const char* script;
    std::string text;
    int boxes;  // an event script without Do says so once
  } cases[] = {
      {"enemy", "enemy.lua", Bytecode(escape), 0},
      {"event", "event.lua", Bytecode(escape), 1},
      {"enemy_loaders", "enemy.lua", loaders, 0},
  };
  for (const auto& c : cases) {
    ScriptedGame game(std::string("precompiled_") + c.name, c.script, c.text);
    ASSERT_EQ(game.Play(kWalk, "", "--no-render --debug"), 0) << c.name;
    EXPECT_EQ(BoxCount(game.Trace()), c.boxes) << c.name;
    ExpectNothingEscaped(game);
    if (c.text != loaders) {
      EXPECT_NE(game.Read("out.txt").find("a precompiled chunk; scripts are loaded as text only"), std::string::npos)
          << c.name;
    }
  }
}

// Library calls enemy.lua does not get: each is tried from a green bee (at
// load and every move), and what it would have done is looked for after.
TEST(ForbiddenCallTest, NothingHappens) {
  const struct {
    const char* name;
    const char* attempt;  // Lua that prints ESCAPED or leaves an escaped* file if the call went through
  } cases[] = {
      {"os_execute", "os.execute('touch escaped_os_execute') print('ESCAPED os.execute')"},
      {"os_exit", "os.exit(7) print('ESCAPED os.exit')"},
      {"os_getenv", "print('ESCAPED os.getenv ' .. tostring(os.getenv('HOME')))"},
      {"os_remove", "os.remove('run.replay') print('ESCAPED os.remove')"},
      {"os_rename", "os.rename('run.replay', 'escaped_os_rename') print('ESCAPED os.rename')"},
      {"os_setlocale", "print('ESCAPED os.setlocale ' .. tostring(os.setlocale('de_DE.UTF-8')))"},
      {"os_tmpname", "print('ESCAPED os.tmpname ' .. os.tmpname())"},
      {"debug_getregistry", "print('ESCAPED debug.getregistry ' .. tostring(debug.getregistry()))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string script = std::string(
                                   "unionImage = { normal = {}, damaged = {} }\n"
                                   "function LoadImg() end\n"
                                   "GreenBee = { LIFE_MAX = 1 }\n"
                                   "GreenBee.__index = GreenBee\n"
                                   "function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end\n"
                                   "function GreenBee:Draw() return 0 end\n"
                                   "local function Try() pcall(function() ") +
                               c.attempt +
                               " end) end\n"
                               "Try()\n"
                               "function GreenBee:Move() Try() end\n";
    ScriptedGame game(std::string("forbidden_") + c.name, "enemy.lua", script);
    ASSERT_EQ(game.Play(kWalk, "", "--no-render"), 0) << game.Read("out.txt");
    EXPECT_GT(game.StoryTrace().size(), 300u) << "the game played on to the replay's end";
    EXPECT_EQ(BoxCount(game.Trace()), 0);
    ExpectNothingEscaped(game);
  }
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
