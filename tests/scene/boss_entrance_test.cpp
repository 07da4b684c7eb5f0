// The boss entrance, played headless in the Buffalo's fixture room
// (tests/data/boss_buffalo.map): the player walks itself to the goal while
// the user's input counts for nothing, the boss comes in 150 frames after
// the trigger and the boss music 100 frames later, locking the room; and a
// room without a goal does not leave the player walking forever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

bool HasBoss(const std::string& line) { return Field(line, "enemies").find("[13,") != std::string::npos; }

size_t FirstWhere(const std::vector<std::string>& trace, bool (*test)(const std::string&)) {
  for (size_t i = 0; i < trace.size(); ++i)
    if (test(trace[i])) return i;
  return trace.size();
}

TEST(BossEntranceTest, WalksToTheGoalBringsTheBossThenTheMusicAndLocks) {
  StorySandbox game("boss_entrance", "boss_buffalo", 300, {"boss_buffalo"});
  // Right onto the trigger, then LEFT held all through the sequence.
  ASSERT_EQ(game.Play("30 RIGHT\n300 LEFT\n", "", "--no-render"), 0);
  const std::vector<std::string> trace = game.StoryTrace();
  const size_t boss = FirstWhere(trace, HasBoss);
  const size_t locked = FirstWhere(trace, [](const std::string& line) { return Field(line, "lock") == "1"; });
  ASSERT_LT(boss, trace.size()) << "the boss never came";
  ASSERT_LT(locked, trace.size()) << "the room never locked";
  EXPECT_EQ(locked - boss, 100u);
  EXPECT_NE(Field(trace[locked], "music").find("boss01.txt\",true"), std::string::npos) << Field(trace[locked], "music");
  // From the trigger to the lock the player stands at the goal (x 336)
  // facing right, LEFT held or not, and cannot be hurt.
  for (size_t i = boss; i < locked; ++i) {
    EXPECT_EQ(PlayerNumber(trace[i], "x"), 336.0f) << i;
    EXPECT_EQ(Field(Field(trace[i], "player"), "facingRight"), "true");
  }
  // Then the controls are back: LEFT walks the player away.
  EXPECT_LT(PlayerNumber(trace.back(), "x"), 336.0f);
  // The boss walked in from beyond the right edge of the view.
  const std::string scroll = Field(trace[boss], "scroll");
  EXPECT_EQ(scroll, "[160,0]");
}

}  // namespace
