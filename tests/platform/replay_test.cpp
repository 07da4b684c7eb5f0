// Replay files: what they hold, what is refused, and a recording read back;
// an input source (a bot) over a replay, seen by the game and recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/replay.h"
#include "platform/replay_recorder.h"

namespace platform {
namespace {

TEST(ReplayTest, ParsesHeaderCountsKeysAndPadWords) {
  std::string error;
  auto replay = Replay::Parse(
      "kavun-replay 1\nseed 42\npads 1\n# a comment\n\n60\n10 RIGHT\n1 RIGHT X\n30 RIGHT X pad=0x10\n2 57 ESC pad=16 rx=-1000 ry=5 pov=9000\n",
      error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->seed, 42u);
  EXPECT_EQ(replay->pads, 1);
  ASSERT_EQ(replay->steps.size(), 5u);
  EXPECT_EQ(replay->steps[0].count, 60);
  EXPECT_TRUE(replay->steps[0].state.keys.none());
  EXPECT_TRUE(replay->steps[2].state.keys.test(205));
  EXPECT_TRUE(replay->steps[2].state.keys.test(45));
  EXPECT_EQ(replay->steps[3].state.pad, 0x10u);
  const DeviceState& last = replay->steps[4].state;
  EXPECT_TRUE(last.keys.test(57));
  EXPECT_TRUE(last.keys.test(1));
  EXPECT_EQ(last.pad, 16u);
  EXPECT_EQ(last.stickX, -1000);
  EXPECT_EQ(last.stickY, 5);
  EXPECT_EQ(last.pov, 9000);
}

// The bindings a run was recorded with: device, seven codes, seven kinds.
TEST(ReplayTest, AKeysLineGivesTheBindingsOfTheRecording) {
  std::string error;
  auto replay = Replay::Parse("kavun-replay 1\nseed 3\nkeys 2 8 1 2 4 16 -32 0x1000 1 0 0 0 255 0 0\n10 X\n", error);
  ASSERT_TRUE(replay) << error;
  ASSERT_TRUE(replay->bindings);
  EXPECT_EQ(replay->bindings->device, 2);
  EXPECT_EQ(replay->bindings->codes, (std::array<int32_t, 7>{8, 1, 2, 4, 16, -32, 4096}));
  EXPECT_EQ(replay->bindings->kinds, (std::array<uint8_t, 7>{1, 0, 0, 0, 255, 0, 0}));
  EXPECT_EQ(ReplayBindingsLine(*replay->bindings), "keys 2 8 1 2 4 16 -32 4096 1 0 0 0 255 0 0\n");
  // Older replays have none: they mean the default keys.
  replay = Replay::Parse("kavun-replay 1\n10 X\n", error);
  ASSERT_TRUE(replay) << error;
  EXPECT_FALSE(replay->bindings);
  for (const char* bad : {"kavun-replay 1\nkeys 4096 200 208\n", "kavun-replay 1\nkeys 4096 1 2 3 4 5 6 7 0 0 0 0 0 0 256\n",
                          "kavun-replay 1\nkeys 4096 1 2 3 4 5 6 7 0 0 0 0 0 0 0 0\n",
                          "kavun-replay 1\nkeys 4096 1 2 3 4 5 6 9999999999 0 0 0 0 0 0 0\n",
                          "kavun-replay 1\n10\nkeys 4096 1 2 3 4 5 6 7 0 0 0 0 0 0 0\n"}) {
    EXPECT_FALSE(Replay::Parse(bad, error)) << bad;
    EXPECT_NE(error.find("line "), std::string::npos) << bad;
  }
}

TEST(ReplayTest, StepsAdvanceOnePumpAtATimeThenRunOut) {
  std::string error;
  auto replay = Replay::Parse("kavun-replay 1\n2 Z\n1\n", error);
  ASSERT_TRUE(replay) << error;
  ASSERT_TRUE(replay->Advance());
  EXPECT_TRUE(replay->Current().keys.test(44));
  ASSERT_TRUE(replay->Advance());
  EXPECT_TRUE(replay->Current().keys.test(44));
  ASSERT_TRUE(replay->Advance());
  EXPECT_TRUE(replay->Current().keys.none());
  EXPECT_FALSE(replay->Advance());
  EXPECT_FALSE(replay->Advance());
}

TEST(ReplayTest, RefusesMalformedFilesNamingTheLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  // A line longer than any recording writes, even a comment.
  const std::string longLine = "kavun-replay 1\n10\n# " + std::string(Replay::MAX_LINE, 'x') + "\n";
  const Case cases[] = {
      {"", "line 1"},
      {longLine.c_str(), "line 3: longer than 4096 characters"},
      {"kavun-replay 2\n", "line 1"},
      {"60\n", "line 1"},
      {"kavun-replay 1\nseed x\n", "line 2"},
      {"kavun-replay 1\npads 17\n", "line 2"},
      {"kavun-replay 1\n10 RIGHT\n5 JUMP\n", "line 3"},
      {"kavun-replay 1\n0 RIGHT\n", "line 2"},
      {"kavun-replay 1\n-3\n", "line 2"},
      {"kavun-replay 1\n3 256\n", "line 2"},
      {"kavun-replay 1\n3 pad=zz\n", "line 2"},
      {"kavun-replay 1\n3 rx=2000\n", "line 2"},
      {"kavun-replay 1\n10\nseed 4\n", "line 3"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Replay::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
  }
}

// A file longer than any replay (or endless, like /dev/zero) is refused
// after reading just past the limit, not read until memory runs out.
TEST(ReplayTest, RefusesFilesLongerThanTheLimit) {
  std::string error;
  EXPECT_FALSE(Replay::Load("/dev/zero", error));
  EXPECT_EQ(error, "replay /dev/zero is longer than 16777216 bytes");
  const std::string path = ::testing::TempDir() + "replay_long.replay";
  std::string lines = "kavun-replay 1\n";
  while (lines.size() <= Replay::MAX_BYTES) lines += "1 RIGHT\n1 LEFT\n";
  std::ofstream(path, std::ios::binary) << lines;
  EXPECT_FALSE(Replay::Load(path, error));
  EXPECT_NE(error.find("is longer than"), std::string::npos) << error;
  lines.resize(Replay::MAX_BYTES);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << lines;
  EXPECT_TRUE(Replay::Load(path, error)) << error;
  std::remove(path.c_str());
}

TEST(ReplayTest, ARecordingReadsBackAsTheSamePumps) {
  std::string path = ::testing::TempDir() + "recorded.replay";
  DeviceState idle, right, rightJump;
  right.keys.set(205);
  rightJump = right;
  rightJump.keys.set(45);
  rightJump.pad = 0x1010;
  const DeviceState run[] = {idle, idle, right, rightJump, rightJump, rightJump, idle};
  ReplayBindings bindings;
  bindings.device = 4096;
  bindings.codes = {200, 208, 203, 205, 44, 46, 57};
  {
    ReplayRecorder recorder;
    ASSERT_TRUE(recorder.Open(path, 99, 1));
    ASSERT_TRUE(recorder.WriteBindings(bindings));
    for (const DeviceState& s : run) recorder.Record(s);
    // Once a step line is out, the header is closed: later bindings are not written.
    ASSERT_TRUE(recorder.WriteBindings(ReplayBindings{}));
  }
  std::string error;
  auto replay = Replay::Load(path, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->seed, 99u);
  EXPECT_EQ(replay->pads, 1);
  ASSERT_TRUE(replay->bindings);
  EXPECT_EQ(replay->bindings->codes, bindings.codes);
  EXPECT_EQ(replay->steps.size(), 4u);  // equal pumps share a line
  for (const DeviceState& s : run) {
    ASSERT_TRUE(replay->Advance());
    EXPECT_TRUE(replay->Current() == s);
  }
  EXPECT_FALSE(replay->Advance());
  std::remove(path.c_str());
}

// A tool's input source has the last word on every pump: what it holds is
// what the game reads and what the recording keeps, over the replay's own.
TEST(ReplayTest, AnInputSourceDecidesEachPumpAndIsRecorded) {
  const std::string in = ::testing::TempDir() + "source_in.replay", out = ::testing::TempDir() + "source_out.replay";
  std::ofstream(in) << "kavun-replay 1\nseed 5\n3 RIGHT\n";
  PlatformOptions options;
  options.headless = true;
  options.replayPath = in;
  options.recordPath = out;
  Configure(options);
  ASSERT_EQ(Init(), 0);
  int pump = 0;
  SetInputSource([&pump](DeviceState& held) {
    if (++pump == 2) held.keys.set(44);  // Z on the second pump, over the replay's RIGHT
  });
  std::string seen;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(ProcessMessages(), 0);
    seen += std::string(IsKeyDown(205) ? "R" : "-") + (IsKeyDown(44) ? "Z" : "-") + " ";
  }
  EXPECT_EQ(ProcessMessages(), -1);  // the replay ran out
  SetInputSource(nullptr);
  Shutdown();
  EXPECT_EQ(seen, "R- RZ R- ");
  std::string error;
  auto recorded = Replay::Load(out, error);
  ASSERT_TRUE(recorded) << error;
  ASSERT_EQ(recorded->steps.size(), 3u);
  EXPECT_EQ(ReplayStateTokens(recorded->steps[1].state), "Z RIGHT");
  std::remove(in.c_str());
  std::remove(out.c_str());
}

}  // namespace
}  // namespace platform
