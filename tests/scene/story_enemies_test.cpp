// Enemies in story mode, played headless on a fixture map
// (tests/data/story_enemies.map): they come into being at the edge of the
// view as the camera reveals them, torches defeat them with the hit and
// defeat sounds and a death effect, touching them hurts once and then the
// player blinks, a defeated one comes back once its place has been far out
// of sight, and an extra life taken counts in the lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

const std::vector<std::string> kMaps = {"story_enemies"};

// The enemies of a trace line as [kind, x, y, life] rows.
std::vector<std::vector<float>> Enemies(const std::string& line) {
  std::vector<std::vector<float>> rows;
  std::string list = Field(line, "enemies");
  for (size_t at = list.find('[', 1); at != std::string::npos; at = list.find('[', at + 1)) {
    std::vector<float> row;
    size_t end = list.find(']', at);
    std::string item = list.substr(at + 1, end - at - 1);
    for (size_t p = 0; p <= item.size();) {
      size_t comma = item.find(',', p);
      if (comma == std::string::npos) comma = item.size();
      row.push_back(std::stof(item.substr(p, comma - p)));
      p = comma + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

int Scroll(const std::string& line, int axis) {
  std::string scroll = Field(line, "scroll");
  size_t comma = scroll.find(',');
  return std::stoi(axis == 0 ? scroll.substr(1, comma - 1) : scroll.substr(comma + 1));
}

bool Sounded(const std::string& line, const std::string& name) { return Field(line, "sounds").find(name) != std::string::npos; }

TEST(StoryEnemiesTest, AnEnemyAppearsAtTheEdgeAndTorchesDefeatIt) {
  StorySandbox game("story_enemy_defeat", "story_enemies", 300, kMaps);
  // Walk right until the beast is revealed, then stand and throw.
  ASSERT_EQ(game.Play("150 RIGHT\n1 Z\n40\n1 Z\n40\n1 Z\n40\n1 Z\n80\n"), 0);
  const std::vector<std::string> trace = game.StoryTrace();
  size_t born = 0;
  while (born < trace.size() && Enemies(trace[born]).empty()) ++born;
  ASSERT_LT(born, trace.size()) << "the beast never appeared";
  const std::vector<float> beast = Enemies(trace[born])[0];
  EXPECT_EQ(beast[0], 0.0f);
  // Revealed by the right edge: its column just came into view.
  const float screenX = beast[1] - static_cast<float>(Scroll(trace[born], 0));
  EXPECT_GE(screenX, 640.0f - 16.0f);
  EXPECT_LE(screenX, 640.0f + 32.0f);

  size_t hit = born, defeat = born;
  while (hit < trace.size() && !Sounded(trace[hit], "arrow00")) ++hit;
  while (defeat < trace.size() && !Sounded(trace[defeat], "bosu16")) ++defeat;
  ASSERT_LT(hit, trace.size()) << "never hit";
  ASSERT_LT(defeat, trace.size()) << "never defeated";
  EXPECT_TRUE(Sounded(trace[defeat], "arrow00")) << "the defeating hit sounds too";
  EXPECT_TRUE(Enemies(trace[defeat]).empty()) << "deleted in the frame's sprite pass";
  EXPECT_EQ(Field(trace[defeat], "effects"), "1") << "its silhouette (a fire struck it: no spark)";
  EXPECT_EQ(Field(trace[defeat + 40], "effects"), "0");
  EXPECT_EQ(Field(Field(trace.back(), "player"), "life"), "6") << "never touched";
}

TEST(StoryEnemiesTest, TouchingAnEnemyHurtsOnceThenThePlayerBlinks) {
  StorySandbox game("story_enemy_touch", "story_enemies", 300, kMaps);
  ASSERT_EQ(game.Play("400 RIGHT\n"), 0);
  const std::vector<std::string> trace = game.StoryTrace();
  size_t hurt = 0;
  while (hurt < trace.size() && Field(Field(trace[hurt], "player"), "life") == "6") ++hurt;
  ASSERT_LT(hurt, trace.size()) << "walked through unharmed";
  EXPECT_TRUE(Sounded(trace[hurt], "tm2_shoot003"));
  EXPECT_EQ(Field(Field(trace[hurt], "player"), "state"), "5");
  for (size_t i = hurt; i < hurt + 79 && i < trace.size(); ++i)
    EXPECT_EQ(Field(Field(trace[i], "player"), "life"), "5") << "blinking, frame " << i - hurt;
  EXPECT_EQ(Enemies(trace[hurt]).size(), 1u) << "touching never changes the enemy";
}

TEST(StoryEnemiesTest, ADefeatedEnemyComesBackAfterItsPlaceWasFarOutOfSight) {
  StorySandbox game("story_enemy_return", "story_enemies", 300, kMaps);
  // Defeat the beast, walk on to the far right (its cell is then more than
  // 192 pixels left of the view), and come back.
  ASSERT_EQ(game.Play("150 RIGHT\n1 Z\n40\n1 Z\n40\n1 Z\n40\n1 Z\n80\n450 RIGHT\n450 LEFT\n"), 0);
  const std::vector<std::string> trace = game.StoryTrace();
  size_t defeat = 0;
  while (defeat < trace.size() && !Sounded(trace[defeat], "bosu16")) ++defeat;
  ASSERT_LT(defeat, trace.size());
  size_t back = defeat + 1;
  while (back < trace.size() && Enemies(trace[back]).empty()) ++back;
  ASSERT_LT(back, trace.size()) << "never came back";
  int farthest = 0;
  for (size_t i = defeat; i < back; ++i) farthest = std::max(farthest, Scroll(trace[i], 0));
  EXPECT_GT(farthest, 24 * 32 + 192) << "only after it was far out of sight";
  const float screenX = Enemies(trace[back])[0][1] - static_cast<float>(Scroll(trace[back], 0));
  EXPECT_LE(screenX, 32.0f) << "revealed by the left edge";
}

TEST(StoryEnemiesTest, AnExtraLifeTakenCountsInTheLives) {
  StorySandbox game("story_extra_life", "story_enemies", 300, kMaps);
  // Past the defeated beast to the extra life at column 30.
  ASSERT_EQ(game.Play("150 RIGHT\n1 Z\n40\n1 Z\n40\n1 Z\n40\n1 Z\n80\n200 RIGHT\n"), 0);
  const std::vector<std::string> trace = game.StoryTrace();
  size_t taken = 0;
  while (taken < trace.size() && Field(trace[taken], "lives") == "3") ++taken;
  ASSERT_LT(taken, trace.size()) << "never taken";
  EXPECT_EQ(Field(trace[taken], "lives"), "4");
  EXPECT_TRUE(Sounded(trace[taken], "cursor32"));
  EXPECT_NE(Field(trace[taken - 1], "items"), "[]");
  EXPECT_EQ(Field(trace[taken + 1], "items"), "[]");
}

}  // namespace
