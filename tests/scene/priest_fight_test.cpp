// The Priest's fight in its fixture room (tests/data/boss_priest.map),
// played headless through story mode's stage 4: the entrance brings it in
// 400 frames after the trigger and its music 255 frames later; it then
// takes 355 frames to appear and half a second more before its first spell.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

// [kind, x, y, life] of every enemy of a trace line.
std::vector<std::vector<float>> Enemies(const std::string& line) {
  std::vector<std::vector<float>> all;
  std::string list = Field(line, "enemies");
  for (size_t at = list.find('[', 1); at != std::string::npos; at = list.find('[', at + 1)) {
    std::vector<float> e;
    std::istringstream in(list.substr(at + 1, list.find(']', at) - at - 1));
    for (std::string n; std::getline(in, n, ',');) e.push_back(std::stof(n));
    all.push_back(e);
  }
  return all;
}

const std::vector<float>* Find(const std::vector<std::vector<float>>& enemies, int kind) {
  for (const auto& e : enemies)
    if (static_cast<int>(e[0]) == kind) return &e;
  return nullptr;
}

TEST(PriestFightTest, ComesInThenItsMusicThenTakesItsTimeToAppear) {
  StorySandbox game("priest_entrance", "boss_priest", 300, {"boss_priest"}, 4);
  ASSERT_EQ(game.Play("30 RIGHT\n1300\n", "", "--no-render"), 0);
  const std::vector<std::string> trace = game.StoryTrace();
  size_t spawn = trace.size(), locked = trace.size(), firstSpell = trace.size();
  for (size_t i = 0; i < trace.size(); ++i) {
    const auto enemies = Enemies(trace[i]);
    if (spawn == trace.size() && Find(enemies, 20)) spawn = i;
    if (locked == trace.size() && Field(trace[i], "lock") == "1") locked = i;
    for (const auto& e : enemies)
      if (e[0] != 20 && firstSpell == trace.size()) firstSpell = i;
  }
  ASSERT_LT(spawn, trace.size()) << "the Priest never came";
  // 192 right of the player at the goal (x 336), 32 above its middle.
  const auto priest = *Find(Enemies(trace[spawn]), 20);
  EXPECT_EQ(priest[1], 528.0f);
  EXPECT_NEAR(priest[2], PlayerNumber(trace[spawn], "y") - 32.0f, 0.01f);
  EXPECT_EQ(priest[3], 32.0f);
  EXPECT_EQ(Field(trace[spawn], "scroll"), "[160,1888]") << "the view its spells are made for";
  ASSERT_LT(locked, trace.size());
  EXPECT_EQ(locked - spawn, 255u);
  EXPECT_NE(Field(trace[locked], "music").find("boss04.txt\",true"), std::string::npos) << Field(trace[locked], "music");
  // Intro (355) and idle (30) come first: nothing of its spells before.
  ASSERT_LT(firstSpell, trace.size()) << "no spell in 1300 frames";
  EXPECT_GE(firstSpell - spawn, 385u);
}

}  // namespace
