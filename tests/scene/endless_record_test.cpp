// endless_record.txt: a damaged file of any kind (a FIFO and a device
// among them) reads as 0, a good one reads back what was written, the
// better of the file and the run is kept, a failed write leaves the old record and
// says so, and a writer killed at any moment leaves the old record or the
// new one whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scene/endless_record.h"
#include "scene/game_sandbox.h"

namespace {

class EndlessRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) / ("kavun_record_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path() const { return (folder_ / ENDLESS_RECORD_FILE).string(); }
  void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
};

TEST_F(EndlessRecordTest, ReadsAGoodRecordAndEveryDamagedOneAsZero) {
  struct Case {
    const char* name;
    std::string text;
    uint32_t expected;
  };
  const Case cases[] = {
      {"a record", "1234", 1234},
      {"white space before it", " \n\t 77", 77},
      {"a line end after it", "500\n", 500},
      {"a plus sign", "+12", 12},
      {"the farthest a run reaches", std::to_string(MAX_ENDLESS_DISTANCE), MAX_ENDLESS_DISTANCE},
      {"zero", "0", 0},
      {"empty", "", 0},
      {"only white space", "  \n", 0},
      {"negative", "-5", 0},
      {"negative zero", "-0", 0},
      {"text", "far", 0},
      {"text first", "x100", 0},
      {"farther than the map", std::to_string(MAX_ENDLESS_DISTANCE + 1), 0},
      {"past 32 bits", "4294967296", 0},
      {"past 64 bits", "99999999999999999999999999", 0},
      {"binary", std::string("\0\xff\x01", 3), 0},
      {"a huge file of digits", std::string(100000, '9'), 0},
  };
  for (const Case& c : cases) {
    Write(c.text);
    EXPECT_EQ(ReadEndlessRecord(Path()), c.expected) << c.name;
  }
  std::filesystem::remove(Path());
  EXPECT_EQ(ReadEndlessRecord(Path()), 0u) << "missing";
  std::filesystem::create_directory(Path());
  EXPECT_EQ(ReadEndlessRecord(Path()), 0u) << "a folder in its place";
  std::filesystem::remove(Path());
  // Files that would block or never end the read: no record, at once.
  ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
  EXPECT_EQ(ReadEndlessRecord(Path()), 0u) << "a FIFO in its place";
  std::filesystem::remove(Path());
  std::filesystem::create_symlink("/dev/zero", Path());
  EXPECT_EQ(ReadEndlessRecord(Path()), 0u) << "a device in its place";
}

// A write killed between its steps leaves its temporary file: the game
// removes it at its next start, as it does the settings' ones.
TEST(EndlessRecordFileTest, AStaleTemporaryIsRemovedAtStart) {
  GameSandbox game("record_stale");
  // The number of a process that is gone.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string stale = std::string(ENDLESS_RECORD_FILE) + ".tmp" + std::to_string(gone);
  game.Write(stale, "12");
  ASSERT_EQ(game.Run("10\n", "", "--no-render"), 0);
  EXPECT_FALSE(game.Exists(stale));
}

// Two games sharing the save folder: the file is read again when a run
// writes, so the better record stays whichever game ends last.
TEST_F(EndlessRecordTest, TheBetterOfTheFileAndTheRunIsKept) {
  const struct {
    const char* file;  // nullptr: none
    uint32_t run;
    const char* after;
  } cases[] = {
      {"2000", 1500, "2000"}, {"1500", 2000, "2000"}, {"2000", 2000, "2000"},
      {nullptr, 700, "700"},  {nullptr, 0, "0"},      {"damaged", 300, "300"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Path());
    if (c.file) Write(c.file);
    EXPECT_TRUE(WriteEndlessRecord(Path(), c.run)) << c.run;
    EXPECT_EQ(Read(), c.after) << c.run;
  }
}

TEST_F(EndlessRecordTest, WritesOneNumberWithoutALineEndReplacingTheOld) {
  Write("garbage that is longer than the record");
  ASSERT_TRUE(WriteEndlessRecord(Path(), 4321));
  EXPECT_EQ(Read(), "4321");
  EXPECT_EQ(ReadEndlessRecord(Path()), 4321u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);  // no temporary left
}

TEST_F(EndlessRecordTest, AFailedWriteKeepsTheOldRecordAndSaysSo) {
  Write("99");
  // A folder where the temporary file goes: it cannot be made, even by root.
  std::filesystem::create_directory(Path() + ".tmp" + std::to_string(getpid()));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteEndlessRecord(Path(), 500));
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(), "99");
  EXPECT_NE(said.find("could not be written"), std::string::npos) << said;
}

// The writer runs in a child that is stopped at each of its system calls
// in turn and killed there, one run per call, until a run gets through
// untouched. After every kill the record is the old one or the new one.
TEST_F(EndlessRecordTest, AWriterKilledAtAnyStepLeavesTheOldOrTheNewRecordWhole) {
  const std::string oldRecord = "123456", newRecord = "2000000";
  bool finished = false, sawNew = false;
  int kills = 0;
  for (int stop = 1; stop < 5000 && !finished; ++stop) {
    Write(oldRecord);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
      raise(SIGSTOP);
      _exit(WriteEndlessRecord(Path(), 2000000) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 3);
      GTEST_SKIP() << "no ptrace here";
    }
    // Count the child's system call stops (entry and exit each count).
    int stops = 0;
    for (;;) {
      ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
      waitpid(child, &status, 0);
      if (WIFEXITED(status) || WIFSIGNALED(status)) {
        finished = true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        break;
      }
      if (++stops == stop) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ++kills;
        break;
      }
    }
    const std::string now = Read();
    EXPECT_TRUE(now == oldRecord || now == newRecord) << "killed at stop " << stop << ": \"" << now << "\"";
    sawNew = sawNew || now == newRecord;
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(kills, 5);
  EXPECT_TRUE(sawNew);
  EXPECT_EQ(Read(), newRecord);
}

}  // namespace

