// The story's joins, played from the title with no options by recorded
// replays (tests/data/replays/): stage 1 lost on every life, then continued
// (continue.replay) or given up into the game over screen and the title
// (game_over.replay).
#include <gtest/gtest.h>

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
