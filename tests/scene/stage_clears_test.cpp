// The story stages can be played through: a recorded replay
// (tests/data/replays/) starts a stage with --stage N on the game's own
// maps and plays it from the title card through every map. A change to a
// stage's maps, its enemies or the player that alters the run shows here,
// and the replay is then made again (hand-written traversal, checked with
// --trace; tools/replay/boss_search.py --prefix for a fight).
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

struct Way {
  const char* replay;
  int stage;
  std::vector<std::string> maps;  // as the trace writes them, quoted
  const char* bossKind;           // as the trace's enemy lists write it, with the bracket
  const char* scroll;             // the view the room locks at
};

// Each stage's maps can be played through to its boss: the replay walks
// from the title card through every map into the boss room, where the
// entrance brings the boss in and locks the room with the view its boss
// needs (the Insect falls in from above a view at the map's bottom; the
// Priest's spells work with the view's top-left at 160, 1888).
TEST(StageClearsTest, EachStageIsPlayedToItsBossWithLivesLeft) {
  for (const Way& way : {Way{"stage3_to_insect", 3, {"\"stage3_1\"", "\"stage3_2\""}, "[18,", "[2208,160]"},
                         Way{"stage4_to_priest", 4, {"\"stage4_1\"", "\"stage4_2\""}, "[20,", "[160,1888]"}}) {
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
