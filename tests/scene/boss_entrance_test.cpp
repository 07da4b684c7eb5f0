// The boss entrance, played headless in the Buffalo's fixture room
// (tests/data/boss_buffalo.map): the player walks itself to the goal while
// the user's input counts for nothing, the stage music fades out, the boss
// comes in 150 frames after the player last stood over the trigger and the
// boss music 100 frames later, locking the room. Rooms that go wrong: no
// goal, a goal reached late, a trigger under the goal, a pit on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

bool HasBoss(const std::string& line) { return Field(line, "enemies").find("[13,") != std::string::npos; }

bool Locked(const std::string& line) { return Field(line, "lock") == "1"; }

int StageVolume(const std::string& line) { return std::stoi(Field(Field(line, "volume"), "stage")); }

bool Fading(const std::string& line) { return StageVolume(line) < 255; }

size_t FirstWhere(const std::vector<std::string>& trace, bool (*test)(const std::string&), size_t from = 0) {
  for (size_t i = from; i < trace.size(); ++i)
    if (test(trace[i])) return i;
  return trace.size();
}

// Every frame over a trigger restarts the entrance, so its frame 1 is the
// last one with the stage music at 254 before the room locks.
size_t EntranceStart(const std::vector<std::string>& trace, size_t locked) {
  size_t i = locked;
  while (i > 0 && StageVolume(trace[i]) != 254) --i;
  return i;
}

TEST(BossEntranceTest, WalksToTheGoalBringsTheBossThenTheMusicAndLocks) {
  StorySandbox game("boss_entrance", "boss_buffalo", 300, {"boss_buffalo"});
  // Right onto the trigger, then LEFT held all through the sequence.
  ASSERT_EQ(game.Play("30 RIGHT\n300 LEFT\n", "", "--no-render"), 0);
  const std::vector<std::string> trace = game.StoryTrace();
  const size_t touch = FirstWhere(trace, Fading);
  const size_t boss = FirstWhere(trace, HasBoss);
  const size_t locked = FirstWhere(trace, Locked);
  ASSERT_LT(locked, trace.size()) << "the room never locked";
  const size_t start = EntranceStart(trace, locked);
  // The walk takes 26 frames to carry the player off the trigger (x 275 to
  // 336, the goal); the timer counts from there: the boss on its frame
  // 150, the music and the lock on 250, and the stage music silent from
  // 232 on.
  EXPECT_EQ(start - touch, 26u);
  EXPECT_EQ(PlayerNumber(trace[start + 1], "x"), 336.0f);
  EXPECT_EQ(boss - start, 149u);
  EXPECT_EQ(locked - start, 249u);
  EXPECT_EQ(StageVolume(trace[start + 230]), 1);
  EXPECT_EQ(StageVolume(trace[start + 231]), 0);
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

// Without a goal the player stays where the trigger caught it. A goal far
// beyond the trigger, with a second trigger under it, restarts the timer
// all the way there: once the player stands on it the trigger counts no
// more, and the boss and the music come on their frames after arrival.
TEST(BossEntranceTest, RoomsWithoutAGoalOrWithAFarGoalStillBringTheBoss) {
  struct Case {
    const char* room;
    float goalX;  // 0: none
  };
  for (const Case& c : {Case{"boss_no_goal", 0.0f}, Case{"boss_late_goal", 40 * 32 + 16.0f}}) {
    SCOPED_TRACE(c.room);
    StorySandbox game(c.room, c.room, 300, {c.room});
    ASSERT_EQ(game.Play("30 RIGHT\n900\n", "", "--no-render"), 0);
    const std::vector<std::string> trace = game.StoryTrace();
    const size_t touch = FirstWhere(trace, Fading);
    const size_t boss = FirstWhere(trace, HasBoss);
    const size_t locked = FirstWhere(trace, Locked);
    ASSERT_LT(locked, trace.size()) << "the room never locked";
    const size_t start = EntranceStart(trace, locked);
    EXPECT_EQ(boss - start, 149u);
    EXPECT_EQ(locked - start, 249u);
    if (c.goalX > 0) {
      EXPECT_GT(start - touch, 249u) << "the walk outlasts the first trigger's timer";
      EXPECT_EQ(PlayerNumber(trace[start + 1], "x"), c.goalX);
    } else {
      for (size_t i = touch; i <= locked; ++i) EXPECT_EQ(PlayerNumber(trace[i], "x"), PlayerNumber(trace[touch], "x"));
    }
  }
}

// A fall into a pit on the walk to the goal ends the sequence: after the
// respawn the stage music plays at full volume, no boss comes, the room
// stays open and the player stands where it came back.
TEST(BossEntranceTest, ADeathOnTheWayEndsTheSequence) {
  StorySandbox game("boss_pit", "boss_pit", 300, {"boss_pit"});
  ASSERT_EQ(game.Play("30 RIGHT\n500\n", "", "--no-render"), 0);
  const std::vector<std::string> trace = game.StoryTrace();
  const size_t start = FirstWhere(trace, Fading);
  const size_t back = FirstWhere(trace, [](const std::string& line) { return Field(line, "lives") == "2"; }, start);
  ASSERT_LT(back + 200, trace.size()) << "no death in the pit";
  for (size_t i = back; i < trace.size(); ++i) {
    EXPECT_FALSE(HasBoss(trace[i])) << i;
    EXPECT_FALSE(Locked(trace[i])) << i;
  }
  EXPECT_EQ(StageVolume(trace.back()), 255);
  EXPECT_NE(Field(trace.back(), "music").find("stage01.txt\",true"), std::string::npos);
  EXPECT_EQ(PlayerNumber(trace.back(), "x"), PlayerNumber(trace[trace.size() - 100], "x"));
}

}  // namespace
