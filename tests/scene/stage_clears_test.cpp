// Each story stage can be cleared: a recorded replay (tests/data/replays)
// plays the stage from --stage N's title card through every map of the
// game's own data, the boss room's entrance and the fight, to the clear and
// the results, with lives left and time to spare. The frame of the clear
// pins the run: a change to a map, an enemy, a boss or the player that
// alters any frame of it shows here, and the replay is then made again
// (the way by hand or with tools/replay/boss_search.py --reach, the fight
// with its --prefix).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

struct Clear {
  const char* replay;
  int stage;
  std::vector<std::string> maps;  // every map of the stage, in the order the run enters them
  const char* bossKind;           // as the trace's enemy lists write it, with the bracket
  int clearFrame;                 // the trace frame on which the boss's death clears the stage
};

TEST(StageClearsTest, EachStageIsClearedByItsReplayWithLivesAndTimeLeft) {
  for (const Clear& run : {Clear{"stage1", 1, {"stage1_1", "stage1_2", "stage1_3"}, "[13,", 4173},
                           Clear{"stage2", 2, {"stage2_1", "stage2_2"}, "[15,", 8607}}) {
    SCOPED_TRACE(run.replay);
    GameSandbox game(run.replay);
    ASSERT_EQ(game.Run(RecordedReplay(run.replay), "", "--stage " + std::to_string(run.stage) + " --no-render"), 0);
    const std::vector<std::string> trace = game.Trace();
    std::vector<std::string> entered;
    bool fought = false;
    size_t cleared = trace.size();
    for (size_t i = 0; i < trace.size() && cleared == trace.size(); ++i) {
      const std::string map = Field(trace[i], "map");
      if (map.size() > 2 && (entered.empty() || "\"" + entered.back() + "\"" != map))
        entered.push_back(map.substr(1, map.size() - 2));
      if (Field(trace[i], "enemies").find(run.bossKind) != std::string::npos) fought = true;
      if (Field(trace[i], "stageState") != "0" && Field(trace[i], "stageState") != "") cleared = i;
    }
    EXPECT_EQ(entered, run.maps);
    ASSERT_TRUE(fought) << "the boss never came";
    ASSERT_LT(cleared, trace.size()) << "the stage was not cleared";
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

}  // namespace
