// Each boss can be beaten: a recorded replay (tests/data/replays) plays the
// fight in its fixture room from the stage's title card, through the
// entrance, to the boss's death, the clear and the results (the ending, for
// the Priest), without a life lost. The frame of the win pins the fight: a
// change to a boss, the player or the room that alters any frame of it
// shows here, and the replay is then made again with tools/replay's
// kavun_bot (or boss_search.py).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

struct Fight {
  const char* room;
  int stage;
  const char* bossKind;  // as the trace's enemy lists write it, with the bracket
  int winFrame;          // the trace frame on which the boss's death clears the stage
  bool ending;           // the last stage's clear leads to the ending, the others to the results
};

TEST(BossFightsTest, EachBossIsBeatenByItsReplayIntoTheResults) {
  for (const Fight& fight :
       {Fight{"boss_buffalo", 1, "[13,", 2003, false}, Fight{"boss_man_eater", 2, "[15,", 4876, false},
        Fight{"boss_insect", 3, "[18,", 3168, false}, Fight{"boss_priest", 4, "[20,", 6050, true}}) {
    SCOPED_TRACE(fight.room);
    StorySandbox game(fight.room, fight.room, 600, {fight.room}, fight.stage);
    ASSERT_EQ(game.Run(RecordedReplay(fight.room), "", "--stage " + std::to_string(fight.stage) + " --no-render"), 0);
    const std::vector<std::string> trace = game.Trace();
    bool fought = false;
    size_t cleared = trace.size();
    for (size_t i = 0; i < trace.size() && cleared == trace.size(); ++i) {
      if (Field(trace[i], "enemies").find(fight.bossKind) != std::string::npos) fought = true;
      if (Field(trace[i], "stageState") != "0" && Field(trace[i], "stageState") != "") cleared = i;
    }
    ASSERT_TRUE(fought) << "the boss never came";
    ASSERT_LT(cleared, trace.size()) << "the boss was not beaten";
    EXPECT_EQ(Field(trace[cleared], "f"), std::to_string(fight.winFrame));
    EXPECT_EQ(Field(trace[cleared], "lives"), "3");
    EXPECT_EQ(SeenFrom(trace, cleared, "screen", "\"results\""), !fight.ending) << "the results after the clear";
    EXPECT_EQ(SeenFrom(trace, cleared, "scene", "6"), fight.ending) << "the ending after the clear";
  }
}

}  // namespace
