// The title menu, played headless: the cursor wraps at both ends, each item
// leads to its scene, story mode takes a credit, and a press held through
// the fade-in confirms nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/game_sandbox.h"

namespace {

// The fade-in is over and the menu reads input from pump 27 on.
const std::string kAfterFadeIn = "30\n";

// The menu cursor of each trace line.
std::vector<std::string> Cursors(const std::vector<std::string>& trace) {
  std::vector<std::string> cursors;
  for (const std::string& line : trace) cursors.push_back(Field(line, "menu"));
  return cursors;
}

TEST(TitleScreenTest, TheCursorWrapsAtBothEnds) {
  GameSandbox game("title_wrap");
  ASSERT_EQ(game.Run(kAfterFadeIn + "1 UP\n3\n1 DOWN\n3\n1 DOWN\n3\n"), 0);
  std::vector<std::string> cursors = Cursors(game.Trace());
  ASSERT_EQ(cursors.size(), 42u);
  EXPECT_EQ(cursors[29], "0");
  EXPECT_EQ(cursors[30], "3");  // UP on the first item
  EXPECT_EQ(cursors[34], "0");  // DOWN on the last one
  EXPECT_EQ(cursors[38], "1");
}

TEST(TitleScreenTest, EachItemLeadsToItsScene) {
  struct Case {
    const char* moves;
    int scene;
    const char* credits;  // while that scene runs
  } cases[] = {
      {"", 3, "3"},                     // story takes one credit
      {"1 DOWN\n2\n", 7, "4"},          // endless
      {"1 DOWN\n2\n1 DOWN\n2\n", 4, "4"},  // options
  };
  for (const Case& c : cases) {
    GameSandbox game("title_item");
    ASSERT_EQ(game.Run(kAfterFadeIn + c.moves + "1 Z\n40\n"), 0);
    std::vector<std::string> trace = game.Trace();
    std::string scene = std::to_string(c.scene);
    size_t first = 0;
    while (first < trace.size() && Field(trace[first], "scene") != scene) ++first;
    ASSERT_LT(first, trace.size()) << "scene " << scene << " never ran";
    EXPECT_EQ(Field(trace[first], "credits"), c.credits) << scene;
  }
}

TEST(TitleScreenTest, QuitEndsTheProgramAfterTheFade) {
  GameSandbox game("title_quit");
  ASSERT_EQ(game.Run(kAfterFadeIn + "1 UP\n2\n1 Z\n200\n"), 0);
  std::vector<std::string> trace = game.Trace();
  // 30 + 3 pumps, then the 25 frames of the fade-out; the pump that sees it
  // end does not flip.
  EXPECT_EQ(trace.size(), 33u + 25u);
  EXPECT_EQ(Field(trace.back(), "scene"), "2");
}

TEST(TitleScreenTest, AConfirmHeldThroughTheFadeInDoesNothing) {
  GameSandbox game("title_held");
  ASSERT_EQ(game.Run("40 Z\n5\n"), 0);
  for (const std::string& line : game.Trace()) EXPECT_EQ(Field(line, "scene"), "2");
  GameSandbox again("title_held_again");
  ASSERT_EQ(again.Run("40 Z\n5\n1 Z\n40\n"), 0);
  bool storyRan = false;
  for (const std::string& line : again.Trace()) storyRan |= Field(line, "scene") == "3";
  EXPECT_TRUE(storyRan);
}

TEST(TitleScreenTest, MenuSoundsPlayOnMovesAndConfirm) {
  GameSandbox game("title_sounds");
  ASSERT_EQ(game.Run(kAfterFadeIn + "1 DOWN\n2\n1 Z\n5\n"), 0);
  std::vector<std::string> trace = game.Trace();
  EXPECT_EQ(Field(trace[30], "sounds"), "[\"snd/カーソル（固い）2.wav\"]");
  EXPECT_EQ(Field(trace[33], "sounds"), "[\"snd/アイテム＿アイテム使用.wav\"]");
}

}  // namespace
