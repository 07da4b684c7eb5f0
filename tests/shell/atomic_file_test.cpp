// Settings written whole: the temporary files a killed save leaves behind
// are cleared at start-up (only those of processes that are gone), and a
// kill at any step of a write leaves the old file or the new one, whole.
#include "shell/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "input/input.h"
#include "input/key_config.h"
#include "input/option_settings.h"
#include "input/player_settings.h"
#include "scene/game_sandbox.h"
#include "shell/game_state.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("kavun_atomic_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path folder_;
};

TEST_F(AtomicFileTest, StaleTemporariesOfGoneProcessesAreRemoved) {
  const std::string live = std::to_string(getppid());  // the test runner's parent is running
  for (const std::string& name : std::vector<std::string>{"config.dat", "config.dat.tmp999999999", "config.dat.tmp" + std::to_string(getpid()),
                                  "config.dat.tmp" + live, "config.dat.tmpx", "config.dat.tmp", "config.ini.tmp999999999",
                                  "other.dat.tmp999999999"})
    Write(name, "x");
  RemoveStaleTemporaries(Path("config.dat"));
  EXPECT_EQ(Names(), (std::set<std::string>{"config.dat", "config.dat.tmp" + live, "config.dat.tmpx", "config.dat.tmp",
                                            "config.ini.tmp999999999", "other.dat.tmp999999999"}));
}

// Every settings write killed at each of its steps (a SIGKILL from inside,
// as a power cut or a kill -9 would stop it there): the file then holds the
// old contents or the new, whole, and only from the rename on the new; the
// temporary file the kill may leave is cleared as the next game starts.
TEST_F(AtomicFileTest, AKillAtAnyStepLeavesTheOldFileOrTheNewWhole) {
  const std::string big(70000, 'n');  // larger than a stdio buffer
  const struct {
    const char* name;
    std::string before, after;
    std::function<bool(const std::string&)> write;
    int writesBefore;  // whole writes of other files before this one's
  } writes[] = {
      {"big.txt", std::string(50000, 'o'), big, [&big](const std::string& path) { return WriteFileAtomically(path, big); }, 0},
      {"config.dat", EncodeKeyConfigs({DefaultKeyConfig(false)}), EncodeKeyConfigs({DefaultKeyConfig(true)}),
       [](const std::string& path) {
         const KeyConfig pad = DefaultKeyConfig(true);
         return SaveKeyConfig(1, &pad, path) == 0;
       },
       0},
      {"config.ini", "1\n4\n", "2.5\n2\n",
       [this](const std::string& path) {
         Input input;
         OptionSettings settings(input);
         settings.windowScale = 2.5;
         creditsSetting = 2;
         return SaveSettings(settings, path, Path("keys.dat"), Path("players.ini")) == 0;
       },
       1},  // the options save writes the key bindings first
      {"kavun.ini", FormatPlayerSettings(PlayerSettings{}), "music_volume = 30\neffects_volume = 100\n"
       "integer_scaling = 1\nreduce_flashing = 1\nlanguage = eo\n",
       [](const std::string& path) {
         PlayerSettings chosen = ParsePlayerSettings("language = eo\n");
         chosen.musicVolume = 30;
         chosen.integerScaling = chosen.reduceFlashing = true;
         return SavePlayerSettings(chosen, path);
       },
       0},
  };
  for (const auto& w : writes) {
    for (int step = 0; step < WRITE_STEP_COUNT; ++step) {
      SCOPED_TRACE(std::string(w.name) + " killed at step " + std::to_string(step));
      Write(w.name, w.before);
      const pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        int skip = w.writesBefore;
        SetAtomicWriteObserver([&skip, step](AtomicWriteStep at) {
          if (skip > 0) {
            if (at == WRITE_FOLDER_SYNCED) --skip;
            return;
          }
          if (at == step) raise(SIGKILL);
        });
        w.write(Path(w.name));
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      const std::string now = Read(w.name);
      EXPECT_EQ(now, step >= WRITE_RENAMED ? w.after : w.before) << now.size() << " bytes";
      RemoveStaleTemporaries(Path(w.name));
      for (const std::string& name : Names())
        EXPECT_EQ(name.find(std::string(w.name) + ".tmp"), std::string::npos) << name;
    }
    // Not killed, it writes the new contents and leaves nothing beside them.
    Write(w.name, w.before);
    EXPECT_TRUE(w.write(Path(w.name)));
    EXPECT_EQ(Read(w.name), w.after);
  }
  EXPECT_EQ(Names(), (std::set<std::string>{"big.txt", "config.dat", "config.ini", "kavun.ini", "keys.dat", "players.ini"}));
}

// The game clears them as it starts, for every settings file.
TEST(AtomicFileGameTest, TheGameClearsStaleTemporariesAtStartUp) {
  GameSandbox game("stale_temporaries");
  game.Write("config.dat.tmp999999999", "half");
  game.Write("config.ini.tmp999999998", "1.0\n");
  game.Write("kavun.ini.tmp999999997", "music_");
  ASSERT_EQ(game.Run("5\n", "", "--no-render"), 0) << game.Read("out.txt");
  EXPECT_FALSE(game.Exists("config.dat.tmp999999999"));
  EXPECT_FALSE(game.Exists("config.ini.tmp999999998"));
  EXPECT_FALSE(game.Exists("kavun.ini.tmp999999997"));
}

}  // namespace
