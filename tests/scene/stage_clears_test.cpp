// The story stages can be played through: a recorded replay
// (tests/data/replays/) starts a stage with --stage N on the game's own
// maps and plays it from the title card through every map, the boss room's
// entrance and the fight, to the clear and the results (the ending, after
// the last stage), with lives left and time to spare. A change to a stage's maps, its enemies, its boss or the
// player that alters any frame of the run shows here, and the replay is
// then made again (the way by hand or with tools/replay/boss_search.py
// --reach, the fight with its --prefix or with kavun_bot).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

// The first trace line for which `test` holds, or the trace's size.
template <typename Test>
size_t FirstWhere(const std::vector<std::string>& trace, Test test) {
  for (size_t i = 0; i < trace.size(); ++i)
    if (test(trace[i])) return i;
  return trace.size();
}

// The maps a run went through up to trace line `end`, in order, each once
// per visit.
std::vector<std::string> MapsVisited(const std::vector<std::string>& trace, size_t end) {
  std::vector<std::string> maps;
  for (size_t i = 0; i < end && i < trace.size(); ++i) {
    const std::string map = Field(trace[i], "map");
    if (map == "null" || map == "\"\"" || map.empty()) continue;
    if (maps.empty() || maps.back() != map) maps.push_back(map);
  }
  return maps;
}

bool Cleared(const std::string& line) {
  const std::string state = Field(line, "stageState");
  return state != "0" && state != "" && state != "null";
}

struct Clear {
  const char* replay;
  int stage;
  std::vector<std::string> maps;  // every map of the stage in the order the run enters them, quoted
  const char* bossKind;           // as the trace's enemy lists write it, with the bracket
  int clearFrame;                 // the trace frame on which the boss's death clears the stage
  bool ending;                    // the last stage leads to the ending, the others to the results
};

TEST(StageClearsTest, EachStageIsClearedByItsReplayWithLivesAndTimeLeft) {
  for (const Clear& run : {Clear{"stage1", 1, {"\"stage1_1\"", "\"stage1_2\"", "\"stage1_3\""}, "[13,", 4199, false},
                           Clear{"stage2", 2, {"\"stage2_1\"", "\"stage2_2\""}, "[15,", 8633, false},
                           Clear{"stage3", 3, {"\"stage3_1\"", "\"stage3_2\""}, "[18,", 5604, false},
                           Clear{"stage4", 4, {"\"stage4_1\"", "\"stage4_2\""}, "[20,", 8297, true}}) {
    SCOPED_TRACE(run.replay);
    GameSandbox game(run.replay);
    ASSERT_EQ(game.Run(RecordedReplay(run.replay), "", "--stage " + std::to_string(run.stage) + " --no-render"), 0);
    const std::vector<std::string> trace = game.Trace();
    const size_t fought = FirstWhere(
        trace, [&](const std::string& line) { return Field(line, "enemies").find(run.bossKind) != std::string::npos; });
    ASSERT_LT(fought, trace.size()) << "the boss never came";
    const size_t cleared = FirstWhere(trace, Cleared);
    ASSERT_LT(cleared, trace.size()) << "the stage was not cleared";
    EXPECT_EQ(MapsVisited(trace, cleared + 1), run.maps);
    EXPECT_EQ(Field(trace[cleared], "stage"), std::to_string(run.stage));
    EXPECT_EQ(Field(trace[cleared], "f"), std::to_string(run.clearFrame));
    EXPECT_GE(std::stoi(Field(trace[cleared], "lives")), 1);
    // A good run leaves about a third of the time limit.
    EXPECT_GE(std::stoi(Field(trace[cleared], "timeLeft")) * 4, std::stoi(Field(trace[cleared], "timeLimit")));
    EXPECT_EQ(SeenFrom(trace, cleared, "screen", "\"results\""), !run.ending) << "the results after the clear";
    EXPECT_EQ(SeenFrom(trace, cleared, "scene", "6"), run.ending) << "the ending after the clear";
  }
}

}  // namespace
