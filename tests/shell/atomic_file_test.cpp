// Settings written whole: the temporary files a killed save leaves behind
// are cleared at start-up (only those of processes that are gone), and a
// kill at any step of a write leaves the old file or the new one, whole.
#include "shell/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scene/game_sandbox.h"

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

// The game clears them as it starts, for both settings files.
TEST(AtomicFileGameTest, TheGameClearsStaleTemporariesAtStartUp) {
  GameSandbox game("stale_temporaries");
  game.Write("config.dat.tmp999999999", "half");
  game.Write("config.ini.tmp999999998", "1.0\n");
  ASSERT_EQ(game.Run("5\n", "", "--no-render"), 0) << game.Read("out.txt");
  EXPECT_FALSE(game.Exists("config.dat.tmp999999999"));
  EXPECT_FALSE(game.Exists("config.ini.tmp999999998"));
}

}  // namespace
