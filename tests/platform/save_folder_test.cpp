// Where settings and records are kept: beside the game when its folder can
// be written (a build folder), in the player's data folder when it cannot
// (an installed game), and where the data is found for an installed game,
// whose executable sits in bin/ with the data under share/kavun/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(KAVUN_GAME_DIR).parent_path().string() + "/save-folder-test-" + std::to_string(::getpid()) + "/";
    fs::remove_all(root_);
    fs::create_directories(root_ + "writable");
    std::ofstream(root_ + "a_file") << "not a folder";
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string root_;
};

TEST_F(SaveFolderTest, TheGameFolderWhenItCanBeWrittenElseThePlayersFolder) {
  const std::string user = root_ + "user/";
  const struct {
    std::string gameFolder, userFolder, chosen;
  } cases[] = {
      {root_ + "writable/", user, root_ + "writable/"},
      // A folder no file can be made in, whatever the user's rights: gone,
      // or not a folder at all.
      {root_ + "missing/", user, user},
      {root_ + "a_file/", user, user},
      // No data folder for the player either: the game folder, where a
      // save then fails and says so.
      {root_ + "missing/", "", root_ + "missing/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseSaveFolder(c.gameFolder, [&] { return c.userFolder; }), c.chosen) << c.gameFolder;
  // The test of writing leaves nothing behind.
  EXPECT_TRUE(fs::is_empty(root_ + "writable"));
}

TEST_F(SaveFolderTest, AnInstalledGameFindsItsDataUnderShare) {
  fs::create_directories(root_ + "prefix/bin");
  fs::create_directories(root_ + "prefix/share/kavun");
  std::ofstream(root_ + "prefix/share/kavun/enemy.lua") << "-- the game's data\n";
  EXPECT_EQ(DataFolderFor(root_ + "prefix/bin/"), root_ + "prefix/bin/../share/kavun/");
  // A build's game folder holds its data beside the executable.
  std::ofstream(root_ + "writable/enemy.lua") << "-- the game's data\n";
  EXPECT_EQ(DataFolderFor(root_ + "writable/"), root_ + "writable/");
}

}  // namespace
}  // namespace platform
