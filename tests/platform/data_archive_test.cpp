// Data archives: a top data folder (img, snd, bgm, map, chipset) may be a
// zip archive beside the game instead (img.bin ...), opened with the key
// in kavun.ini. A stage cleared from archives runs frame for frame as from
// loose files; a damaged archive, or one the key does not open, is
// reported on standard error and its files count as missing, so the game
// runs exactly as it does without that folder; a loose folder wins over
// its archive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

const char* const DATA_FOLDERS[] = {"img", "snd", "bgm", "map", "chipset"};

// A sandbox whose data folders are packed into archives by the build's
// packer (kavun_pack), optionally with a key.
class ArchiveSandbox : public GameSandbox {
 public:
  explicit ArchiveSandbox(const std::string& name) : GameSandbox(name) {}
  void Pack(const std::string& folder, const std::string& key = "") const {
    Shell(std::string(KAVUN_PACK) + " '" + std::string(KAVUN_GAME_DIR) + "/" + folder + "' '" + Path(folder + ".bin") +
          "'" + (key.empty() ? "" : " --key '" + key + "'"));
  }
  void RemoveFolder(const std::string& folder) const { Shell("rm -f '" + Path(folder) + "'"); }
  std::vector<std::string> Frames() const {
    std::vector<std::string> trace = Trace();
    EXPECT_FALSE(trace.empty());
    return trace;
  }
};

TEST(DataArchiveTest, AStageClearedFromArchivesRunsAsFromLooseFiles) {
  const std::string replay = RecordedReplay("stage1");
  ArchiveSandbox loose("archive_loose");
  ASSERT_EQ(loose.Run(replay, "", "--stage 1 --no-render"), 0);
  for (const std::string key : {"", "Kv-8char"}) {
    SCOPED_TRACE("key '" + key + "'");
    ArchiveSandbox packed("archive_packed");
    for (const char* folder : DATA_FOLDERS) {
      packed.Pack(folder, key);
      packed.RemoveFolder(folder);
    }
    if (!key.empty()) packed.Write("kavun.ini", "[game]\narchive_key = " + key + "\n");
    ASSERT_EQ(packed.Run(replay, "", "--stage 1 --no-render"), 0);
    const std::vector<std::string> a = loose.Frames(), b = packed.Frames();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "frame " << i + 1;
    EXPECT_EQ(packed.Read("out.txt").find("kavun: "), std::string::npos) << packed.Read("out.txt");
    // The stage was cleared, not merely run alike.
    bool results = false;
    for (const std::string& line : b) results = results || line.find("\"screen\":\"results\"") != std::string::npos;
    EXPECT_TRUE(results);
  }
}

struct Damage {
  const char* what;
  const char* folder;
  // Makes the archive from a good one at path (a shell command on $1).
  const char* damage;
  const char* packKey;
  const char* settingKey;
  const char* message;  // what standard error says
};

TEST(DataArchiveTest, ADamagedOrLockedArchiveCountsAsAMissingFolderAndSaysSo) {
  const Damage cases[] = {
      {"truncated", "map", "head -c 3000 \"$1\" > \"$1.cut\" && mv \"$1.cut\" \"$1\"", "", "", "map.bin: not a readable archive"},
      {"random bytes", "img", "head -c 20000 /dev/urandom > \"$1\"", "", "", "img.bin: not a readable archive"},
      {"empty", "snd", ": > \"$1\"", "", "", "snd.bin: not a readable archive"},
      {"wrong key", "map", "true", "right-one", "wrong-one", "wrong password"},
      {"no key", "img", "true", "right-one", "", "needs a password"},
  };
  const std::string steps = "240\n";
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    ArchiveSandbox missing("archive_missing");
    missing.RemoveFolder(c.folder);
    ASSERT_EQ(missing.Run(steps, "", "--stage 1 --no-render"), 0);

    ArchiveSandbox damaged("archive_damaged");
    damaged.Pack(c.folder, c.packKey);
    damaged.RemoveFolder(c.folder);
    const std::string command = std::string("sh -c '") + c.damage + "' sh '" + damaged.Path(std::string(c.folder) + ".bin") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    if (*c.settingKey) damaged.Write("kavun.ini", std::string("archive_key = ") + c.settingKey + "\n");
    ASSERT_EQ(damaged.Run(steps, "", "--stage 1 --no-render"), 0);
    EXPECT_EQ(missing.Frames(), damaged.Frames());
    const std::string out = damaged.Read("out.txt");
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    // Each problem is told once, not at every file.
    EXPECT_EQ(out.find(c.message), out.rfind(c.message)) << out;
  }
}

TEST(DataArchiveTest, ALooseFolderWinsOverItsArchive) {
  ArchiveSandbox game("archive_both");
  ArchiveSandbox plain("archive_plain");
  for (const char* folder : DATA_FOLDERS) game.Write(std::string(folder) + ".bin", "not an archive at all");
  const std::string steps = "120\n";
  ASSERT_EQ(game.Run(steps, "", "--stage 1 --no-render"), 0);
  ASSERT_EQ(plain.Run(steps, "", "--stage 1 --no-render"), 0);
  EXPECT_EQ(game.Frames(), plain.Frames());
  EXPECT_EQ(game.Read("out.txt").find("kavun: "), std::string::npos) << game.Read("out.txt");
}

}  // namespace
