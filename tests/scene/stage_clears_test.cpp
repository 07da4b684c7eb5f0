// The story stages can be played through: a recorded replay
// (tests/data/replays/) starts a stage with --stage N on the game's own
// maps and plays it from the title card through every map, the boss room's
// entrance and the fight, to the clear and the results, with lives left and
// time to spare. A change to a stage's maps, its enemies, its boss or the
// player that alters any frame of the run shows here, and the replay is
// then made again (the way by hand or with tools/replay/boss_search.py
// --reach, the fight with its --prefix).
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
};

TEST(StageClearsTest, EachStageIsClearedByItsReplayWithLivesAndTimeLeft) {
  for (const Clear& run : {Clear{"stage1", 1, {"\"stage1_1\"", "\"stage1_2\"", "\"stage1_3\""}, "[13,", 4173},
                           Clear{"stage2", 2, {"\"stage2_1\"", "\"stage2_2\""}, "[15,", 8607},
                           Clear{"stage3", 3, {"\"stage3_1\"", "\"stage3_2\""}, "[18,", 5579}}) {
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
    bool results = false;
    for (size_t i = cleared; i < trace.size(); ++i) results = results || Field(trace[i], "screen") == "\"results\"";
    EXPECT_TRUE(results) << "no results after the clear";
  }
}

struct Way {
  const char* replay;
  int stage;
  std::vector<std::string> maps;  // as the trace writes them, quoted
  const char* bossKind;
  const char* scroll;             // the view the room locks at
};

// The stages whose fights have no replay yet are played to their bosses:
// the replay walks from the title card through every map into the boss
// room, where the entrance brings the boss in and locks the room with the
// view its boss needs (the Priest's spells work with the view's top-left at
// 160, 1888).
TEST(StageClearsTest, EachStageIsPlayedToItsBossWithLivesLeft) {
  for (const Way& way : {Way{"stage4_to_priest", 4, {"\"stage4_1\"", "\"stage4_2\""}, "[20,", "[160,1888]"}}) {
    SCOPED_TRACE(way.replay);
    GameSandbox game(way.replay);
    ASSERT_EQ(game.Run(RecordedReplay(way.replay), "", "--stage " + std::to_string(way.stage) + " --no-render"), 0);
    const std::vector<std::string> trace = game.Trace();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(Field(trace.front(), "screen"), "\"stageTitle\"");
    const size_t locked = FirstWhere(trace, [](const std::string& line) { return Field(line, "lock") == "1"; });
    ASSERT_LT(locked, trace.size()) << "the boss room never locked";
    EXPECT_EQ(MapsVisited(trace, locked + 1), way.maps);
    EXPECT_NE(Field(trace[locked], "enemies").find(way.bossKind), std::string::npos) << "no boss in the room";
    EXPECT_EQ(Field(trace[locked], "scroll"), way.scroll);
    EXPECT_EQ(Field(trace[locked], "stage"), std::to_string(way.stage));
    EXPECT_GE(std::stoi(Field(trace[locked], "lives")), 1);
    EXPECT_EQ(Field(trace[locked], "stageState"), "0");
  }
}

}  // namespace
