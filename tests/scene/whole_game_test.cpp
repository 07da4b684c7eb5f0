// The whole game through its joins, played from the title with no options
// by recorded replays (tests/data/replays/): STORY, stages 1 to 4 with their
// title cards and results, the ending, the final results and the title
// again (full_game.replay, composed by tools/replay/compose_game.py); and
// stage 1 lost on every life, continued (continue.replay) or given up into
// the game over screen (game_over.replay).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

// The values a field takes, each once per run of equal values.
std::vector<std::string> Runs(const std::vector<std::string>& trace, const std::string& name) {
  std::vector<std::string> runs;
  for (const std::string& line : trace) {
    const std::string value = Field(line, name);
    if (runs.empty() || runs.back() != value) runs.push_back(value);
  }
  return runs;
}

// The stages whose title card was shown, in order.
std::vector<std::string> TitleCards(const std::vector<std::string>& trace) {
  std::vector<std::string> cards;
  std::string shown;
  for (const std::string& line : trace) {
    const bool card = Field(line, "screen") == "\"stageTitle\"";
    if (card && shown.empty()) cards.push_back(Field(line, "stage"));
    shown = card ? "y" : "";
  }
  return cards;
}

size_t FirstWhere(const std::vector<std::string>& trace, const std::string& name, const std::string& value) {
  for (size_t i = 0; i < trace.size(); ++i)
    if (Field(trace[i], name) == value) return i;
  return trace.size();
}

std::string StageTimes(const std::string& line) { return Field(Field(line, "times"), "stages"); }

TEST(WholeGameTest, TheStoryFromTheTitleThroughTheEndingBackToTheTitle) {
  GameSandbox game("whole_game");
  ASSERT_EQ(game.Run(RecordedReplay("full_game"), "", "--no-render"), 0);
  const std::vector<std::string> trace = game.Trace();
  EXPECT_EQ(Runs(trace, "scene"), (std::vector<std::string>{"2", "3", "6", "2"}));
  EXPECT_EQ(TitleCards(trace), (std::vector<std::string>{"1", "2", "3", "4"}));
  // A credit is taken when the story starts, and none after: no life runs
  // out, so no continue is asked.
  const size_t story = FirstWhere(trace, "scene", "3");
  const size_t ending = FirstWhere(trace, "scene", "6");
  ASSERT_LT(ending, trace.size()) << "the ending never came";
  for (size_t i = story; i < ending; ++i) {
    EXPECT_EQ(Field(trace[i], "credits"), "3") << i;
    EXPECT_NE(Field(trace[i], "screen"), "\"continue\"") << i;
    const std::string lives = Field(trace[i], "lives");
    if (lives != "null") {
      EXPECT_GE(std::stoi(lives), 1) << i;
    }
  }
  // The stages in order, each once.
  EXPECT_EQ(Runs(std::vector<std::string>(trace.begin() + story, trace.begin() + ending), "stage"),
            (std::vector<std::string>{"1", "2", "3", "4"}));
  // The final results get stage 4's time and the total of the three stages
  // before it, and count stage 4's seconds into it on the screen.
  const size_t results = FirstWhere(trace, "screen", "\"finalResults\"");
  ASSERT_LT(results, trace.size()) << "no final results";
  int seconds[4] = {};
  ASSERT_EQ(std::sscanf(StageTimes(trace[results]).c_str(), "[%d,%d,%d,%d]", &seconds[0], &seconds[1], &seconds[2],
                        &seconds[3]),
            4);
  for (int stageSeconds : seconds) EXPECT_GT(stageSeconds, 0);
  EXPECT_EQ(Field(Field(trace[results], "times"), "total"), std::to_string(seconds[0] + seconds[1] + seconds[2]));
}

// Stage 1's clock runs out on each of the four lives (the three in hand
// and the last); the continue prompt follows, YES at first.
struct LostStory {
  const char* replay;
  bool continued;
};

TEST(WholeGameTest, AllLivesLostThenContinuedOrGivenUp) {
  for (const LostStory& c : {LostStory{"continue", true}, LostStory{"game_over", false}}) {
    SCOPED_TRACE(c.replay);
    GameSandbox game(std::string("whole_game_") + c.replay);
    ASSERT_EQ(game.Run(RecordedReplay(c.replay), "", "--no-render"), 0);
    const std::vector<std::string> trace = game.Trace();
    const size_t prompt = FirstWhere(trace, "screen", "\"continue\"");
    ASSERT_LT(prompt, trace.size()) << "no continue prompt";
    EXPECT_EQ(Field(trace[prompt], "choice"), "0");
    EXPECT_EQ(Field(trace[prompt], "credits"), "3");
    // Every life's 105 seconds count into the stage's time.
    EXPECT_EQ(StageTimes(trace[prompt]), "[420,0,0,0]");
    const std::vector<std::string> after(trace.begin() + static_cast<long>(prompt), trace.end());
    if (c.continued) {
      // Stage 1 again from its title card, with three lives and a credit
      // less; the time already used stays counted.
      EXPECT_EQ(TitleCards(after), (std::vector<std::string>{"1"}));
      const size_t play = FirstWhere(after, "lives", "3");
      ASSERT_LT(play, after.size());
      EXPECT_EQ(Field(after[play], "credits"), "2");
      EXPECT_EQ(Field(after[play], "stage"), "1");
      EXPECT_EQ(StageTimes(after.back()), "[420,0,0,0]");
      EXPECT_EQ(Field(after.back(), "scene"), "3");
    } else {
      // NO: the game over screen, then the title, with no credit taken.
      EXPECT_TRUE(TitleCards(after).empty());
      EXPECT_EQ(Runs(after, "scene"), (std::vector<std::string>{"3", "5", "2"}));
      EXPECT_EQ(Field(after[FirstWhere(after, "scene", "5")], "credits"), "3");
    }
  }
}

}  // namespace
