// Story mode with its screens, played headless: the title card at the start,
// the HUD's numbers, torches landing as spreading fires, the pause holding
// the clock, giving up from the pause, and the continue prompt after the
// fourth death while a credit remains.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

const std::vector<std::string> kMaps = {"story_start", "story_clearing"};

std::vector<std::string> Screens(const std::vector<std::string>& trace) {
  std::vector<std::string> screens;
  for (const std::string& line : trace) screens.push_back(Field(line, "screen"));
  return screens;
}

size_t Count(const std::vector<std::string>& trace, const std::string& field, const std::string& value) {
  size_t n = 0;
  for (const std::string& line : trace) n += Field(line, field) == value;
  return n;
}

TEST(StoryScreensTest, ATorchLandsAndItsFireSpreads) {
  StorySandbox game("story_torch", "story_start", 300, kMaps);
  ASSERT_EQ(game.Play("10\n1 Z\n100\n"), 0);
  std::vector<std::string> trace = game.StoryTrace();
  // The first frame of play follows the title card.
  EXPECT_EQ(Count(game.Trace(), "screen", "\"stageTitle\""), 51u);
  size_t thrown = 0, landed = 0, spread = 0;
  for (size_t i = 0; i < trace.size(); ++i) {
    const std::string attacks = Field(trace[i], "attacks"), sounds = Field(trace[i], "sounds");
    if (!thrown && attacks.rfind("[[1,", 0) == 0) thrown = i;
    if (thrown && !landed && sounds.find("fire01") != std::string::npos) landed = i;
    else if (landed && !spread && sounds.find("fire01") != std::string::npos) spread = i;
  }
  ASSERT_GT(thrown, 0u);
  ASSERT_GT(landed, thrown);
  ASSERT_GT(spread, landed);
  EXPECT_EQ(Field(trace[thrown], "sounds"), "[\"snd/tm2_fire003.wav\"]");
  EXPECT_EQ(Field(Field(trace[thrown], "player"), "power"), "753") << "250 for the throw, 3 back for the frame";
  EXPECT_EQ(Field(trace[landed], "attacks").rfind("[[2,", 0), 0u);
  EXPECT_EQ(spread - landed, 30u) << "the fire spreads after 30 frames";
  const std::string fires = Field(trace[spread], "attacks");
  EXPECT_EQ(std::count(fires.begin(), fires.end(), '['), 3) << "two fires, in a list";
}

TEST(StoryScreensTest, ThePauseHoldsTheClockUntilPausePressedAgainAndCanGiveUp) {
  StorySandbox game("story_pause", "story_start", 300, kMaps);
  // Pause, keep PAUSE down for 30 pumps, let go, press again; later pause
  // and give up with ATTACK and JUMP held.
  ASSERT_EQ(game.Play("20\n1 SPACE\n30 SPACE\n10\n1 SPACE\n20\n1 SPACE\n3\n1 SPACE Z X\n60\n"), 0);
  std::vector<std::string> all = game.Trace();
  std::vector<size_t> pauses;
  for (size_t i = 0; i < all.size(); ++i)
    if (Field(all[i], "screen") == "\"pause\"") pauses.push_back(i);
  ASSERT_EQ(pauses.size(), 2u);
  // The dimmed frame, then the flip of the same frame once the pause ends,
  // then the next frame.
  const std::string& paused = all[pauses[0]];
  const std::string& resumed = all[pauses[0] + 1];
  const std::string& next = all[pauses[0] + 2];
  EXPECT_EQ(Field(resumed, "timeLeft"), Field(paused, "timeLeft"));
  EXPECT_EQ(std::stoi(Field(next, "timeLeft")), std::stoi(Field(paused, "timeLeft")) - 1)
      << "one frame of clock across the pause";
  // The pause waited 16 ms on each of its 41 pumps.
  EXPECT_GE(std::stoi(Field(resumed, "ms")) - std::stoi(Field(paused, "ms")), 41 * 16);
  EXPECT_EQ(Field(next, "scene"), "3");
  // Given up: the title comes next.
  ASSERT_LT(pauses[1] + 1, all.size());
  EXPECT_EQ(Field(all[pauses[1] + 1], "scene"), "2");
  EXPECT_EQ(Field(all[pauses[1] + 1], "player"), "null");
}

TEST(StoryScreensTest, TheFourthDeathWithACreditLeftOffersAContinue) {
  StorySandbox game("story_continue", "story_start", 1, kMaps);
  game.Write("config.ini", "1\n2\n");  // two credits, one of which story mode takes
  // Four lives of about 120 frames each run out on the clock; Z confirms
  // the prompt; four more lives end in game over.
  ASSERT_EQ(game.Play("1000\n1 Z\n1500\n"), 0);
  std::vector<std::string> all = game.Trace();
  std::vector<std::string> screens = Screens(all);
  size_t prompt = 0;
  while (prompt < all.size() && screens[prompt] != "\"continue\"") ++prompt;
  ASSERT_LT(prompt, all.size()) << "the prompt showed";
  EXPECT_EQ(Field(all[prompt], "credits"), "1");
  EXPECT_EQ(Field(all[prompt], "lives"), "-1") << "after the fourth death of 3 lives";
  EXPECT_EQ(Field(all[prompt], "choice"), "0");
  // Before it, exactly four deaths; after it, one credit less and a new
  // title card with 3 lives.
  size_t after = prompt;
  while (after < all.size() && screens[after] == "\"continue\"") ++after;
  ASSERT_LT(after, all.size());
  EXPECT_EQ(Field(all[after - 1], "credits"), "0");
  EXPECT_EQ(screens[after], "\"stageTitle\"");
  size_t play = after;
  while (play < all.size() && screens[play] != "null") ++play;
  ASSERT_LT(play, all.size());
  EXPECT_EQ(Field(all[play], "lives"), "3");
  EXPECT_EQ(Field(all[play], "timeLeft"), "119") << "a new life's clock, one frame on";
  // With no credit left the next fourth death is game over, without a prompt.
  EXPECT_EQ(std::count(screens.begin() + static_cast<long>(after), screens.end(), "\"continue\""), 0);
  EXPECT_EQ(Field(all.back(), "scene"), "5");
}

}  // namespace
