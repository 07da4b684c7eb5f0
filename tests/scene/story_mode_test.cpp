// Story mode played headless on fixture maps (tests/data/story_*.map):
// the start at entrance 0, walking and jumping, exits that keep the offset
// along them, an exit without an arrival point, the pit, the clock running
// out, respawning at the last entrance (kept through an exit into the same
// map), and game over with no credits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

const std::vector<std::string> kMaps = {"story_start", "story_clearing"};

// The first story line whose field differs from the line before.
size_t FirstChange(const std::vector<std::string>& trace, const std::string& field, size_t from = 1) {
  for (size_t i = from; i < trace.size(); ++i)
    if (Field(trace[i], field) != Field(trace[i - 1], field)) return i;
  return trace.size();
}

TEST(StoryModeTest, StartsAtEntranceZeroAndWalksAndJumps) {
  StorySandbox game("story_walk", "story_start", 300, kMaps);
  ASSERT_EQ(game.Play("60 RIGHT\n1 RIGHT X\n20 RIGHT X\n40\n"), 0);
  std::vector<std::string> trace = game.StoryTrace();
  ASSERT_GT(trace.size(), 100u);
  const std::string& first = trace[0];
  EXPECT_EQ(Field(first, "stage"), "1");
  EXPECT_EQ(Field(first, "lives"), "3");
  EXPECT_EQ(Field(first, "map"), "\"story_start\"");
  EXPECT_EQ(Field(first, "timeLimit"), "18000");
  EXPECT_EQ(PlayerNumber(first, "x"), 6 * 32 + 16);
  EXPECT_NEAR(PlayerNumber(first, "y"), 11 * 32 - 0.1f, 0.1f);
  EXPECT_EQ(Field(Field(first, "player"), "life"), "6");
  // The clock counts down from the limit plus one second.
  EXPECT_EQ(std::stoi(Field(trace[1], "timeLeft")), std::stoi(Field(trace[0], "timeLeft")) - 1);
  EXPECT_GT(std::stoi(Field(first, "timeLeft")), 18000);

  // 60 frames walking right: x grows by 2.4 a frame.
  size_t walk = FirstChange(trace, "player");
  while (walk < trace.size() && PlayerNumber(trace[walk], "vx") == 0) ++walk;
  ASSERT_LT(walk + 60, trace.size());
  EXPECT_NEAR(PlayerNumber(trace[walk + 59], "x") - PlayerNumber(trace[walk], "x"), 59 * 2.4f, 0.01f);
  EXPECT_EQ(Field(Field(trace[walk + 30], "player"), "state"), "1");
  EXPECT_EQ(Field(Field(trace[walk + 30], "player"), "facingRight"), "true");
  // Then the jump: in the air, rising at -6.0 on its first frame, with
  // its sound, and the camera has followed.
  size_t jump = walk;
  while (jump < trace.size() && Field(Field(trace[jump], "player"), "state") != "2") ++jump;
  ASSERT_LT(jump, trace.size());
  EXPECT_EQ(jump - walk, 60u);
  EXPECT_EQ(PlayerNumber(trace[jump], "vy"), -6.0f);
  EXPECT_EQ(Field(Field(trace[jump], "player"), "onGround"), "false");
  EXPECT_NE(Field(trace[jump], "sounds").find("slash"), std::string::npos) << Field(trace[jump], "sounds");
  EXPECT_EQ(PlayerNumber(trace[jump + 1], "vy"), -5.75f);
  EXPECT_NE(Field(trace.back(), "scroll"), "[0,0]");
}

TEST(StoryModeTest, AnExitKeepsTheOffsetAlongItAndAMissingArrivalGivesTheEntrance) {
  StorySandbox game("story_exit", "story_start", 300, kMaps);
  ASSERT_EQ(game.Play("120 LEFT\n150 RIGHT\n20\n"), 0);
  std::vector<std::string> trace = game.StoryTrace();
  size_t arrived = FirstChange(trace, "map");
  ASSERT_LT(arrived, trace.size()) << "never left the start map";
  EXPECT_EQ(Field(trace[arrived], "map"), "\"story_clearing\"");
  // Exit 1 covers rows 9-11 of column 0: the player keeps its height above
  // row 9 and arrives at the arrival point's column.
  float yBefore = PlayerNumber(trace[arrived - 1], "y");
  float xAfter = PlayerNumber(trace[arrived], "x"), yAfter = PlayerNumber(trace[arrived], "y");
  EXPECT_EQ(xAfter, 26 * 32) << "the arrival point's left edge";
  EXPECT_NEAR(yAfter, 9 * 32 + static_cast<int>(yBefore - 9 * 32), 0.5f);
  // The camera is placed at once, not panned.
  EXPECT_EQ(Field(trace[arrived], "scroll"), "[320,0]");

  // Exit 2 of the clearing leads back to the start map, which has no
  // arrival point for it: the player comes in at the entrance.
  size_t back = FirstChange(trace, "map", arrived + 1);
  ASSERT_LT(back, trace.size()) << "never came back";
  EXPECT_EQ(Field(trace[back], "map"), "\"story_start\"");
  EXPECT_NEAR(PlayerNumber(trace[back], "x"), 6 * 32 + 16, 2.5f);
  EXPECT_NEAR(PlayerNumber(trace[back], "y"), 11 * 32 - 0.1f, 0.5f);
}

TEST(StoryModeTest, AnExitIntoTheSameMapKeepsTheEntrance) {
  StorySandbox game("story_loop", "story_loop", 8, {"story_loop"});
  ASSERT_EQ(game.Play("320 RIGHT\n400\n"), 0);
  std::vector<std::string> trace = game.StoryTrace();
  size_t looped = 1;
  while (looped < trace.size() && PlayerNumber(trace[looped], "x") >= PlayerNumber(trace[looped - 1], "x")) ++looped;
  ASSERT_LT(looped, trace.size()) << "never went through the exit";
  EXPECT_EQ(Field(trace[looped], "map"), "\"story_loop\"");
  EXPECT_EQ(PlayerNumber(trace[looped], "x"), 2 * 32);
  size_t respawn = FirstChange(trace, "lives", looped);
  ASSERT_LT(respawn, trace.size()) << "the clock never ran out";
  EXPECT_EQ(PlayerNumber(trace[respawn], "x"), 10 * 32 + 16) << "at entrance 1, passed before the exit";
}

TEST(StoryModeTest, APitFreezesTheCameraKillsAfterASecondAndRespawnsAtTheLastEntrance) {
  StorySandbox game("story_pit", "story_start", 300, kMaps);
  ASSERT_EQ(game.Play("200 RIGHT\n200\n"), 0);
  std::vector<std::string> trace = game.StoryTrace();
  // The first frame the player reaches the pit's marker rows.
  size_t fell = 0;
  while (fell < trace.size() && PlayerNumber(trace[fell], "y") + 32 < 13 * 32) ++fell;
  ASSERT_LT(fell, trace.size()) << "never fell into the pit";
  std::string frozen = Field(trace[fell], "scroll");
  size_t dead = fell;
  while (dead < trace.size() && Field(Field(trace[dead], "player"), "state") != "6") {
    EXPECT_EQ(Field(trace[dead], "scroll"), frozen) << dead;
    ++dead;
  }
  ASSERT_LT(dead, trace.size()) << "never died";
  EXPECT_EQ(dead - fell, 60u);
  EXPECT_EQ(Field(Field(trace[dead], "player"), "life"), "0");
  // The loss sound, the fade-out, then a life less at entrance 1 (column 10).
  size_t respawn = FirstChange(trace, "lives", dead + 1);
  ASSERT_LT(respawn, trace.size());
  EXPECT_EQ(Field(trace[respawn], "lives"), "2");
  EXPECT_EQ(Field(Field(trace[respawn], "player"), "life"), "6");
  EXPECT_EQ(PlayerNumber(trace[respawn], "x"), 10 * 32 + 16);
  EXPECT_EQ(Field(trace[respawn], "timeLeft"), "18059") << "a full clock, one frame run";
  bool lossPlayed = false;
  for (size_t i = dead; i <= respawn; ++i) lossPlayed |= Field(trace[i], "sounds").find("loss01") != std::string::npos;
  EXPECT_TRUE(lossPlayed);
  // The stage music stops for the loss and starts again with the new life.
  auto stageMusicPlaying = [](const std::string& line) {
    std::string music = Field(Field(line, "music"), "stage");
    return music.find("true") != std::string::npos;
  };
  EXPECT_TRUE(stageMusicPlaying(trace[dead - 1]));
  EXPECT_FALSE(stageMusicPlaying(trace[dead + 1]));
  EXPECT_TRUE(stageMusicPlaying(trace[respawn]));
}

TEST(StoryModeTest, AFallingPlayerDoesNotDragTheCameraAwayFromItsTarget) {
  // Falling from the ledge with the pit in view: its marker holds the view
  // up while the player drops fast the other way. The camera rises to it
  // and never shows what lies below the map.
  StorySandbox game("story_camera", "story_ledge", 300, {"story_ledge"});
  ASSERT_EQ(game.Play("140 RIGHT\n60\n"), 0);
  std::vector<std::string> trace = game.StoryTrace();
  int lowest = 0, highest = 0;
  float fastest = 0;
  for (const std::string& line : trace) {
    std::string scroll = Field(line, "scroll");
    int y = std::stoi(scroll.substr(scroll.find(',') + 1));
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    fastest = std::max(fastest, PlayerNumber(line, "vy"));
  }
  EXPECT_GT(fastest, 4.0f) << "fell from the ledge";
  EXPECT_EQ(highest, 0);
  EXPECT_EQ(lowest, -32);
}

TEST(StoryModeTest, TheClockRunningOutKillsAndTheFourthDeathWithoutCreditsIsGameOver) {
  StorySandbox game("story_time", "story_start", 1, kMaps);
  game.Write("config.ini", "1\n1\n");  // one credit, which story mode takes
  ASSERT_EQ(game.Play("1000\n"), 0);
  std::vector<std::string> trace = game.StoryTrace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(Field(trace[0], "credits"), "0");
  EXPECT_EQ(Field(trace[0], "timeLimit"), "60");
  // Every life: the clock runs from 120 to 0 and the player dies at 0.
  std::vector<std::string> livesSeen;
  for (size_t i = 1; i < trace.size(); ++i) {
    if (Field(Field(trace[i], "player"), "state") == "6" && Field(Field(trace[i - 1], "player"), "state") != "6") {
      EXPECT_EQ(Field(trace[i], "timeLeft"), "0");
      livesSeen.push_back(Field(trace[i], "lives"));
    }
  }
  EXPECT_EQ(livesSeen, (std::vector<std::string>{"3", "2", "1", "0"}));
  // After the fourth death story mode gives way to game over.
  std::vector<std::string> all = game.Trace();
  size_t last = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (Field(all[i], "scene") == "3") last = i;
  ASSERT_LT(last + 1, all.size());
  EXPECT_EQ(Field(all[last + 1], "scene"), "5");
}

}  // namespace
