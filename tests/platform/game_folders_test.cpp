// Where the data is found (beside the executable, at the install's relative
// path, or where KAVUN_DATA_DIR says) and where settings and records are
// kept: beside a build's game folder while it can be written, otherwise in
// the player's XDG folders, into which the settings of older games move
// (on Windows, SDL's preference folder under %APPDATA%).
#include "platform/game_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class GameFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(KAVUN_GAME_DIR).parent_path().string() + "/game-folders-test-" + std::to_string(::getpid()) + "/";
    fs::remove_all(root_);
    fs::create_directories(root_ + "writable");
    std::ofstream(root_ + "a_file") << "not a folder";
  }
  void TearDown() override { fs::remove_all(root_); }
  void MakeData(const std::string& folder) const {
    fs::create_directories(root_ + folder);
    std::ofstream(root_ + folder + "/enemy.lua") << "-- the game's data\n";
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string root_;
};

TEST_F(GameFoldersTest, DataIsFoundBesideTheProgramAtTheInstallPathOrWhereTheEnvironmentSays) {
  MakeData("usr/share/games/kavun");
  MakeData("build/game");
  MakeData("elsewhere");
  fs::create_directories(root_ + "usr/games");
  const std::string games = "../share/games/kavun";
  const struct {
    std::string executable, override, relative, folder;
    bool beside;
  } cases[] = {
      // A build's game folder: the data beside the program.
      {root_ + "build/game/", "", games, root_ + "build/game/", true},
      // Debian's games layout, and a layout that does not match the install.
      {root_ + "usr/games/", "", games, root_ + "usr/games/../share/games/kavun/", false},
      {root_ + "usr/games/", "", "../share/kavun", "", false},
      // The environment wins, even over data beside the program.
      {root_ + "build/game/", root_ + "elsewhere", games, root_ + "elsewhere/", false},
      // ... and a folder it names without data is no data at all.
      {root_ + "usr/games/", root_ + "writable", games, "", false},
  };
  for (const auto& c : cases) {
    const DataLocation found = FindDataFolder(c.executable, c.override, c.relative);
    EXPECT_EQ(found.folder, c.folder) << c.executable << " " << c.override;
    EXPECT_EQ(found.besideExecutable, c.beside) << c.executable << " " << c.override;
  }
}

TEST_F(GameFoldersTest, ThePlayersFoldersFollowTheXdgBaseDirectories) {
  const struct {
    std::string config, data, home;
    SaveFolders folders;
  } cases[] = {
      {"", "", "/home/p", {"/home/p/.config/kavun/", "/home/p/.local/share/kavun/"}},
      {"/x/conf", "/x/data/", "/home/p", {"/x/conf/kavun/", "/x/data/kavun/"}},
      // A relative value is to be ignored.
      {"conf", "data", "/home/p/", {"/home/p/.config/kavun/", "/home/p/.local/share/kavun/"}},
      {"", "", "", {"", ""}},
  };
  for (const auto& c : cases) {
    const SaveFolders f = PlayerFoldersFor(c.config, c.data, c.home);
    EXPECT_EQ(f.config, c.folders.config) << c.config << " " << c.home;
    EXPECT_EQ(f.records, c.folders.records) << c.data << " " << c.home;
  }
}

TEST_F(GameFoldersTest, OnlyABuildsWritableGameFolderKeepsTheSavesBesideIt) {
  const SaveFolders player{root_ + "config/kavun/", root_ + "data/kavun/"};
  const struct {
    DataLocation data;
    std::string config;
  } cases[] = {
      {{root_ + "writable/", true}, root_ + "writable/"},
      // An install is never written, whoever runs it.
      {{root_ + "writable/", false}, player.config},
      // A build folder no file can be made in.
      {{root_ + "missing/", true}, player.config},
      {{root_ + "a_file/", true}, player.config},
  };
  for (const auto& c : cases) {
    const SaveFolders chosen = ChooseSaveFolders(c.data, [&] { return player; });
    EXPECT_EQ(chosen.config, c.config) << c.data.folder;
    EXPECT_EQ(chosen.records, c.config == player.config ? player.records : c.config) << c.data.folder;
  }
  // The test of writing leaves nothing behind.
  EXPECT_TRUE(fs::is_empty(root_ + "writable"));
}

TEST_F(GameFoldersTest, OnWindowsTheUnpackedFolderOrElseThePreferenceFolderKeepsTheSaves) {
  // SDL names the preference folder with '\\'; the game writes '/' alone.
  const struct {
    std::string pref, folder;
  } prefs[] = {
      {"C:\\Users\\Ana\\AppData\\Roaming\\kavun\\", "C:/Users/Ana/AppData/Roaming/kavun/"},
      {"D:\\Profiles\\Jo Tan\\AppData\\Roaming\\kavun", "D:/Profiles/Jo Tan/AppData/Roaming/kavun/"},
      {"\\\\server\\home\\ana\\kavun\\", "//server/home/ana/kavun/"},
      {"", ""},
  };
  for (const auto& c : prefs) {
    const SaveFolders f = PreferenceFolders(c.pref);
    EXPECT_EQ(f.config, c.folder) << c.pref;
    EXPECT_EQ(f.records, c.folder) << c.pref;
  }
  // Unpacked where it can write, the game keeps everything beside itself;
  // unpacked under Program Files (no file can be made there), in %APPDATA%.
  const SaveFolders appData = PreferenceFolders("C:\\Users\\Ana\\AppData\\Roaming\\kavun\\");
  const struct {
    DataLocation data;
    std::string chosen;
  } cases[] = {
      {{root_ + "writable/", true}, root_ + "writable/"},
      {{"C:/Program Files/Kavun/", true}, appData.config},
  };
  for (const auto& c : cases) {
    const SaveFolders chosen = ChooseSaveFolders(c.data, [&] { return appData; });
    EXPECT_EQ(chosen.config, c.chosen) << c.data.folder;
    EXPECT_EQ(chosen.records, c.chosen) << c.data.folder;
  }
}

TEST_F(GameFoldersTest, SettingsOfTheOldPreferenceFolderMoveAndTheRecordStays) {
  const SaveFolders f{root_ + "config/kavun/", root_ + "data/kavun/"};
  ASSERT_TRUE(MakeFolders(f.records));
  ASSERT_TRUE(MakeFolders(f.config));
  std::ofstream(f.records + "config.dat") << "old keys";
  std::ofstream(f.records + "config.ini") << "0.5\n2\n";
  std::ofstream(f.records + "endless_record.txt") << "1234";
  // A settings file already in the new folder is the newer one: it stays.
  std::ofstream(f.config + "config.ini") << "2\n3\n";
  MoveOldSettings(f);
  EXPECT_EQ(Read(f.config + "config.dat"), "old keys");
  EXPECT_FALSE(fs::exists(f.records + "config.dat"));
  EXPECT_EQ(Read(f.config + "config.ini"), "2\n3\n");
  EXPECT_EQ(Read(f.records + "endless_record.txt"), "1234");
  // Moving again finds nothing to move.
  MoveOldSettings(f);
  EXPECT_EQ(Read(f.config + "config.dat"), "old keys");
}

}  // namespace
}  // namespace platform
