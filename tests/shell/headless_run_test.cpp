// The whole game run headless: trace lines, screenshots, replays that end
// the run, refused replays, and the same replay giving the same run twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RunResult {
  int exitCode;
  std::string errors;
};

std::string Temp(const std::string& name) { return ::testing::TempDir() + "headless_" + name; }

RunResult RunGame(const std::string& args) {
  // Tests may run side by side: each process keeps its own error file.
  std::string errFile = Temp("stderr-" + std::to_string(getpid()) + ".txt");
  std::string command = std::string(KAVUN_EXE) + " --headless " + args + " 2> " + errFile;
  int status = std::system(command.c_str());
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(HeadlessRunTest, FramesTraceAndScreenshots) {
  std::string trace = Temp("frames.jsonl"), shots = Temp("shots");
  std::system(("rm -rf " + shots + " && mkdir -p " + shots).c_str());
  RunResult run = RunGame("--frames 120 --trace " + trace + " --shots 60 --shot-dir " + shots);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> lines = Lines(trace);
  ASSERT_EQ(lines.size(), 120u);
  EXPECT_EQ(lines[0].rfind("{\"f\":1,\"ms\":16,\"scene\":2,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[59].rfind("{\"f\":60,\"ms\":1000,", 0), 0u) << lines[59];
  EXPECT_EQ(lines[119].rfind("{\"f\":120,\"ms\":2000,", 0), 0u) << lines[119];
  for (const char* field : {"\"scroll\":[0,0]", "\"credits\":4", "\"player\":null", "\"sounds\":[]", "\"boxes\":[]"})
    EXPECT_NE(lines[0].find(field), std::string::npos) << field;
  std::string png = ReadFile(shots + "/frame-000060.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// "--trace -" writes the same lines to standard output (a page shows them
// in the browser's console) and leaves no file named "-" behind.
TEST(HeadlessRunTest, ATraceToStandardOutputIsTheFilesTrace) {
  const std::string file = Temp("stdout-file.jsonl"), piped = Temp("stdout-piped.jsonl");
  ASSERT_EQ(RunGame("--frames 90 --trace " + file).exitCode, 0);
  ASSERT_EQ(RunGame("--frames 90 --trace - > " + piped).exitCode, 0);
  EXPECT_EQ(Lines(piped).size(), 90u);
  EXPECT_EQ(ReadFile(piped), ReadFile(file));
  const std::string game = KAVUN_EXE;
  EXPECT_NE(access((game.substr(0, game.rfind('/') + 1) + "-").c_str(), F_OK), 0) << "a file named -";
}

TEST(HeadlessRunTest, TheSameReplayGivesTheSameRunAndARecordingReplaysIt) {
  std::string replay = Temp("walk.replay"), record = Temp("recorded.replay");
  WriteFile(replay, "kavun-replay 1\nseed 7\n20\n15 RIGHT\n5 RIGHT X pad=0x10\n40 Z\n");
  std::string first = Temp("first.jsonl"), second = Temp("second.jsonl"), third = Temp("third.jsonl");
  ASSERT_EQ(RunGame("--replay " + replay + " --record " + record + " --trace " + first).exitCode, 0);
  ASSERT_EQ(RunGame("--replay " + replay + " --trace " + second).exitCode, 0);
  ASSERT_EQ(RunGame("--replay " + record + " --trace " + third).exitCode, 0);
  std::string firstTrace = ReadFile(first);
  // The run ends when the replay's 80 pumps run out; Z picks story mode and
  // the title leaves on the pump that sees its fade end, without a flip.
  EXPECT_EQ(Lines(first).size(), 79u);
  EXPECT_EQ(firstTrace, ReadFile(second));
  EXPECT_EQ(firstTrace, ReadFile(third));
  EXPECT_NE(ReadFile(record).find("seed 7\n"), std::string::npos);
}

TEST(HeadlessRunTest, EscapeEndsTheRunWithinAFrame) {
  std::string replay = Temp("escape.replay"), trace = Temp("escape.jsonl");
  WriteFile(replay, "kavun-replay 1\n30\n1 ESC\n100\n");
  ASSERT_EQ(RunGame("--replay " + replay + " --trace " + trace).exitCode, 0);
  EXPECT_EQ(Lines(trace).size(), 30u);
}

TEST(HeadlessRunTest, AMalformedReplayIsRefusedBeforeTheGameStarts) {
  std::string replay = Temp("bad.replay"), trace = Temp("bad.jsonl");
  WriteFile(replay, "kavun-replay 1\n10 RIGHT\nten LEFT\n");
  std::remove(trace.c_str());
  RunResult run = RunGame("--replay " + replay + " --trace " + trace);
  EXPECT_EQ(run.exitCode, 2);  // as a bad option
  EXPECT_NE(run.errors.find("kavun: replay line 3"), std::string::npos) << run.errors;
  EXPECT_TRUE(Lines(trace).empty());
  run = RunGame("--replay " + Temp("no-such.replay") + " --trace " + trace);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("cannot open replay"), std::string::npos) << run.errors;
}

// An output that cannot be written (a missing folder, a full disk) is never
// a success: the run says which on standard error, ends and exits with 3.
TEST(HeadlessRunTest, AnOutputThatCannotBeWrittenFailsTheRun) {
  const std::string missing = Temp("no-such-folder") + "/";
  std::system(("rm -rf " + missing).c_str());
  const struct {
    std::string args, message;
  } cases[] = {
      {"--frames 30 --shots 5 --shot-dir " + missing, "cannot write screenshot " + missing + "frame-000005.png"},
      {"--frames 30 --trace " + missing + "t.jsonl", "cannot write trace " + missing + "t.jsonl"},
      {"--frames 30 --record " + missing + "r.replay", "cannot write replay " + missing + "r.replay"},
      {"--frames 30 --trace /dev/full", "cannot write trace /dev/full"},
      {"--frames 30 --record /dev/full", "cannot write replay /dev/full"},
  };
  for (const auto& c : cases) {
    RunResult run = RunGame(c.args);
    EXPECT_EQ(run.exitCode, 3) << c.args << "\n" << run.errors;
    EXPECT_NE(run.errors.find("kavun: " + c.message + "\n"), std::string::npos) << c.args << "\n" << run.errors;
  }
  // The first screenshot that fails ends the run: the trace stops there.
  const std::string trace = Temp("shot-fails.jsonl");
  EXPECT_EQ(RunGame("--frames 30 --shots 5,10 --shot-dir " + missing + " --trace " + trace).exitCode, 3);
  EXPECT_EQ(Lines(trace).size(), 5u);
}

// The replay being read is never written over, through whatever path; two
// outputs never share a file. Refused like any bad option, before the game
// starts.
TEST(HeadlessRunTest, AReplayIsNeverWrittenOver) {
  const std::string replay = Temp("kept.replay"), link = Temp("kept-link.replay");
  const std::string text = "kavun-replay 1\nseed 3\n20\n";
  WriteFile(replay, text);
  std::system(("ln -sf " + replay + " " + link).c_str());
  for (const std::string& args : {"--replay " + replay + " --record " + replay, "--replay " + replay + " --trace " + link,
                                  "--replay " + link + " --record " + ::testing::TempDir() + "no-such-folder/../headless_kept.replay",
                                  "--record " + Temp("both.out") + " --trace " + Temp("both.out")}) {
    RunResult run = RunGame(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.errors.find("name the same file"), std::string::npos) << args << "\n" << run.errors;
    EXPECT_EQ(ReadFile(replay), text) << args;
  }
}

TEST(HeadlessRunTest, BadOptionsAreRefused) {
  for (const char* args : {"--frames 0", "--seed -1", "--shots 1,x", "--bogus", "--replay", "--stage 0", "--stage 5"}) {
    RunResult run = RunGame(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.errors.find("kavun: "), std::string::npos) << args;
  }
}

}  // namespace

namespace {

// The developers' diagnostics (script load notes, stack dumps) reach the
// terminal only when asked for; a plain run says nothing at all.
TEST(HeadlessRunTest, TheTerminalStaysQuietUnlessDiagnosticsAreAskedFor) {
  const std::string out = Temp("quiet-out-" + std::to_string(getpid())), err = Temp("quiet-err-" + std::to_string(getpid()));
  const struct {
    const char* prefix;
    const char* option;
    bool diagnostics;
  } runs[] = {{"env -u KAVUN_DEBUG", "", false},
              {"env -u KAVUN_DEBUG", "--debug", true},
              {"env KAVUN_DEBUG=1", "", true},
              {"env KAVUN_DEBUG=0", "", false}};
  for (const auto& run : runs) {
    const std::string command = std::string(run.prefix) + " " + KAVUN_EXE + " --headless --no-render --stage 1 --frames 200 " +
                                run.option + " > " + out + " 2> " + err;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << ReadFile(err);
    EXPECT_EQ(ReadFile(out), "") << command;
    const std::string errors = ReadFile(err);
    if (run.diagnostics) {
      // The scripts' load notes and a stage map's chipset stack dump.
      EXPECT_NE(errors.find("enemy.lua ロード成功"), std::string::npos) << command << "\n" << errors;
      EXPECT_NE(errors.find("No stack."), std::string::npos) << command << "\n" << errors;
    } else {
      EXPECT_EQ(errors, "") << command;
    }
  }
  std::remove(out.c_str());
  std::remove(err.c_str());
}

}  // namespace
