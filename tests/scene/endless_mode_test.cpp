// Endless mode played headless on fixture pieces (endless_sandbox.h) with
// fixed seeds: READY, the camera, the level and the spawner against the
// distance, falling out onto the safe point, death into the game over
// screen with both distances, and when the record file is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scene/endless_sandbox.h"
#include "scene/story_sandbox.h"

namespace {

const std::string kFlat = PieceSource(std::string(22, '#'), SafePointRows());
const std::string kStart = PieceSource(std::string(22, '#'), {{13, "...S" + std::string(18, '.')},
                                                               {14, "...S" + std::string(18, '.')}});

// A road of ladder tops low in the view: birds and bees fly over the
// player's head, and no ground enemy finds a floor it counts to stand on
// (walls and one-way floors only), so a run can walk on for many sections.
const std::string kLowStart = PieceSource(std::string(22, 'T'), {{16, "...S" + std::string(18, '.')}}, {}, 17);
const std::string kLowRoad = PieceSource(std::string(22, 'T'), {}, {}, 17);

int Int(const std::string& line, const std::string& field) { return std::stoi(Field(Field(line, "run"), field)); }
int ScrollX(const std::string& line) { return std::stoi(Field(line, "scroll").substr(1)); }
int ScrollY(const std::string& line) {
  std::string scroll = Field(line, "scroll");
  return std::stoi(scroll.substr(scroll.find(',') + 1));
}
std::string PlayerField(const std::string& line, const std::string& name) { return Field(Field(line, "player"), name); }

TEST(EndlessModeTest, ReadyHoldsThePlayerAndTheSpawnerForAHundredFramesAfterTheFadeIn) {
  EndlessSandbox game("endless_ready", {kStart, kFlat});
  ASSERT_EQ(game.Play("200 RIGHT\n", "seed 7\n"), 0);
  std::vector<std::string> trace = game.EndlessTrace();
  ASSERT_GT(trace.size(), 150u);
  const std::string& first = trace[0];
  EXPECT_EQ(Field(first, "endless"), "true");
  EXPECT_EQ(Field(first, "timeLimit"), "60000");
  EXPECT_EQ(Field(first, "lives"), "null");
  EXPECT_EQ(PlayerNumber(first, "x"), 3 * 32 + 16);
  EXPECT_EQ(ScrollY(first), 160);
  // The fade-in takes 25 frames; READY ends on the 100th frame after it.
  size_t running = 0;
  while (running < trace.size() && Field(Field(trace[running], "run"), "ready") == "true") ++running;
  EXPECT_EQ(running, 124u);
  for (size_t i = 0; i < running; ++i) {
    EXPECT_EQ(PlayerNumber(trace[i], "x"), PlayerNumber(first, "x")) << i;
    EXPECT_EQ(Int(trace[i], "spawned"), -1) << i;
    EXPECT_EQ(Field(trace[i], "enemies"), "[]") << i;
    ASSERT_EQ(RunNumber(trace[i], "countdown"), RunNumber(first, "countdown")) << i;
  }
  // The first countdown is drawn from the level 1 interval, 50 to 100.
  EXPECT_GE(Int(first, "countdown"), 50);
  EXPECT_LE(Int(first, "countdown"), 100);
  ASSERT_LT(running + 20, trace.size());
  EXPECT_GT(PlayerNumber(trace[running + 20], "x"), PlayerNumber(first, "x"));
  EXPECT_EQ(Int(trace[running + 1], "countdown"), Int(first, "countdown") - 2);
}

TEST(EndlessModeTest, TheCameraFollowsRightPastTheMiddleAndGoesBackAtMostAScreen) {
  EndlessSandbox game("endless_camera", {kLowStart, kLowRoad});
  ASSERT_EQ(game.Play("130\n800 RIGHT\n700 LEFT\n", "seed 3\n"), 0);
  std::vector<std::string> trace = game.EndlessTrace();
  ASSERT_GT(trace.size(), 1500u);
  int farthest = 0, expectedLimit = 0;
  bool followedRight = false;
  for (size_t i = 0; i < trace.size(); ++i) {
    const std::string& line = trace[i];
    if (Field(line, "player") == "null") break;
    const int sx = ScrollX(line);
    const float x = PlayerNumber(line, "x"), vx = PlayerNumber(line, "vx");
    ASSERT_EQ(ScrollY(line), 160) << i;
    // The limit is worked out before the camera moves, from the scroll
    // the frame began with.
    const int before = i ? ScrollX(trace[i - 1]) : 0;
    expectedLimit = std::max(expectedLimit, std::max(before - 640, 9));
    ASSERT_EQ(Int(line, "leftLimit"), expectedLimit) << i;
    // It stays where it is until the player moves it.
    ASSERT_GE(sx, std::min(before, expectedLimit)) << i;
    ASSERT_GE(sx, farthest - 640) << i;
    if (vx > 0 && x > static_cast<float>(before + 320)) {
      ASSERT_EQ(sx, static_cast<int>(x - 320)) << i;
      followedRight = true;
    }
    farthest = std::max(farthest, sx);
  }
  EXPECT_TRUE(followedRight);
  EXPECT_GT(farthest, 1000);
  // Walking back a long way: the camera stops a screen behind its farthest.
  const std::string& last = trace.back();
  EXPECT_EQ(ScrollX(last), farthest - 640);
  EXPECT_LT(PlayerNumber(last, "x"), static_cast<float>(ScrollX(last) + 213));
}

TEST(EndlessModeTest, TheLevelAndTheSpawnIntervalFollowTheSections) {
  EndlessSandbox game("endless_level", {kLowStart, kLowRoad});
  ASSERT_EQ(game.Play("130\n3600 RIGHT\n", "seed 11\n"), 0);
  std::vector<std::string> trace = game.EndlessTrace();
  ASSERT_GT(trace.size(), 1000u);
  int sectionsRisen = 0, spawns = 0, lastSpawn = -1, drawn = 0, previousCountdown = Int(trace[0], "countdown");
  int previousSection = Int(trace[0], "section");
  EXPECT_EQ(previousSection, 0);
  EXPECT_EQ(Int(trace[0], "level"), 1);
  for (size_t i = 1; i < trace.size(); ++i) {
    const std::string& line = trace[i];
    if (Field(line, "player") == "null") break;
    const int section = Int(line, "section"), level = Int(line, "level");
    if (section > previousSection) ++sectionsRisen;
    previousSection = section;
    ASSERT_EQ(section, static_cast<int>(PlayerNumber(line, "x")) / 704) << i;
    ASSERT_EQ(level, std::min(1 + 2 * sectionsRisen, 100)) << i;
    // The block ahead is built as the view's right edge reaches it (the
    // spawner looks one column further).
    const int rightColumn = ScrollX(line) / 32 + 20;
    ASSERT_GE(Int(line, "blocks"), rightColumn / 22) << i;
    ASSERT_LE(Int(line, "blocks"), std::max(2, (rightColumn + 1) / 22)) << i;  // three from the start
    if (Field(Field(line, "run"), "ready") == "true") continue;
    ASSERT_EQ(Field(Field(line, "run"), "interval"),
              "[" + std::to_string(50 - 30 * (level - 1) / 99) + "," + std::to_string(100 - 70 * (level - 1) / 99) + "]")
        << i;
    const int countdown = Int(line, "countdown");
    if (countdown > previousCountdown) {  // a spawn drew the next countdown
      ++spawns;
      ASSERT_GE(countdown, 50 - 30 * (level - 1) / 99) << i;
      ASSERT_LE(countdown, 100 - 70 * (level - 1) / 99) << i;
      // The countdown drawn at the last spawn is the gap to this one.
      if (lastSpawn >= 0) {
        ASSERT_EQ(static_cast<int>(i) - lastSpawn, drawn) << i;
      }
      lastSpawn = static_cast<int>(i);
      drawn = countdown;
      // No walker before level 10.
      if (level < 10) {
        ASSERT_NE(Int(line, "spawned"), 1) << i;
      }
    }
    previousCountdown = countdown;
  }
  EXPECT_GE(sectionsRisen, 10);
  EXPECT_GE(Int(trace.back(), "blocks"), 10);
  EXPECT_GT(spawns, 40);
}

// The start piece with a pit two cells wide at columns 8 and 9, and the
// safe point at column 5 when asked for.
std::string PitStart(bool safePoint) {
  const std::string marker = safePoint ? "...S.i" : "...S..";
  return PieceSource("########..############", {{13, marker + std::string(16, '.')}, {14, marker + std::string(16, '.')}});
}

// Walking right into the pit again and again: six falls end the run.
const char* const kIntoThePit = "130\n3000 RIGHT\n";

TEST(EndlessModeTest, AFallCostsALifePointAndReturnsToTheSafePointUntilTheRunEnds) {
  EndlessSandbox game("endless_fall", {PitStart(true), kFlat});
  game.Write("endless_record.txt", "-5");  // damaged: read as 0, replaced by this run's death
  ASSERT_EQ(game.Play(kIntoThePit, "seed 5\n"), 0);
  std::vector<std::string> all = game.Trace();
  std::vector<std::string> trace = game.EndlessTrace();
  ASSERT_GT(trace.size(), 200u);
  EXPECT_EQ(Int(trace[0], "best"), 0);
  std::vector<size_t> falls;
  for (size_t i = 1; i < trace.size(); ++i)
    if (Field(trace[i], "player") != "null" && std::stoi(PlayerField(trace[i], "life")) < std::stoi(PlayerField(trace[i - 1], "life")))
      falls.push_back(i);
  ASSERT_EQ(falls.size(), 6u);
  for (size_t k = 0; k < falls.size(); ++k) {
    const std::string& line = trace[falls[k]];
    EXPECT_EQ(PlayerField(line, "life"), std::to_string(5 - static_cast<int>(k)));
    EXPECT_EQ(PlayerNumber(line, "x"), 5 * 32 + 16) << k;
    EXPECT_EQ(PlayerNumber(line, "y"), 15 * 32 - 33) << k;
    EXPECT_EQ(PlayerNumber(line, "vx"), 0.0f) << k;
    EXPECT_NE(Field(line, "sounds").find("tm2_shoot003"), std::string::npos) << k;
    EXPECT_GT(PlayerNumber(trace[falls[k] - 1], "y"), 600.0f) << k;  // deep in the pit
  }
  // The sixth fall ends the run: the player is dead, the loss sound plays
  // and the game over screen follows with the best and last distances.
  EXPECT_EQ(PlayerField(trace[falls[5]], "state"), "6");
  const std::string& lastRun = trace.back();
  const int distance = Int(lastRun, "distance"), best = Int(lastRun, "best");
  EXPECT_GT(distance, 100);
  EXPECT_LT(distance, 320 - 112);
  EXPECT_EQ(best, distance);
  auto gameover = std::find_if(all.begin(), all.end(), [](const std::string& l) { return Field(l, "scene") == "5"; });
  ASSERT_NE(gameover, all.end());
  EXPECT_EQ(Field(*gameover, "records"),
            "[" + std::to_string(best * 5 / 64) + "," + std::to_string(distance * 5 / 64) + "]");
  EXPECT_EQ(game.Read("endless_record.txt"), std::to_string(best));
}

TEST(EndlessModeTest, AFallBeforeAnySafePointReturnsToTheStart) {
  EndlessSandbox game("endless_fall_start", {PitStart(false), kFlat});
  ASSERT_EQ(game.Play("130\n200 RIGHT\n", "seed 5\n"), 0);
  std::vector<std::string> trace = game.EndlessTrace();
  const float startY = PlayerNumber(trace[0], "y");
  size_t fall = 1;
  while (fall < trace.size() && PlayerField(trace[fall], "life") == "6") ++fall;
  ASSERT_LT(fall, trace.size());
  EXPECT_EQ(PlayerNumber(trace[fall], "x"), 3 * 32 + 16);
  EXPECT_EQ(PlayerNumber(trace[fall], "y"), startY);
  EXPECT_EQ(Field(Field(trace[fall], "run"), "safePoint"), "[112," + Field(Field(trace[0], "player"), "y") + "]");
}

TEST(EndlessModeTest, TheRecordIsReadAtTheStartAndWrittenOnlyOnDeath) {
  // A run given up from the pause, and one ended by closing the window,
  // leave the record as it was, however far they went.
  EndlessSandbox game("endless_record", {kLowStart, kLowRoad});
  game.Write("endless_record.txt", "1234");
  ASSERT_EQ(game.Play("130\n800 RIGHT\n1 SPACE\n5\n1 SPACE Z X\n40\n", "seed 2\n"), 0);
  std::vector<std::string> trace = game.EndlessTrace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(Int(trace[0], "best"), 1234);
  EXPECT_EQ(Int(trace.back(), "best"), std::max(1234, Int(trace.back(), "distance")));
  EXPECT_GT(Int(trace.back(), "distance"), 1234);
  std::vector<std::string> all = game.Trace();
  EXPECT_EQ(Field(all.back(), "scene"), "2");
  EXPECT_EQ(game.Read("endless_record.txt"), "1234");

  ASSERT_EQ(game.Play("130\n800 RIGHT\n", "seed 2\n"), 0);
  EXPECT_EQ(Field(game.Trace().back(), "scene"), "7");
  EXPECT_EQ(game.Read("endless_record.txt"), "1234");
  EXPECT_EQ(game.Listing().find(".tmp"), std::string::npos);
}

// ENDLESS from the title on the road as built from our pieces, run after
// run: no warning box, the level rises, the music is the endless one, and
// each death leads through the game over screen and the title into a new
// run.
TEST(EndlessModeTest, OurRoadPlaysRunAfterRun) {
  GameSandbox game("endless_road");
  std::string steps = "30\n1 DOWN\n1 Z\n160\n";
  for (int i = 0; i < 70; ++i) steps += "1 RIGHT DOWN\n1 RIGHT Z\n18 RIGHT\n1 RIGHT X\n24 RIGHT X\n";
  ASSERT_EQ(game.Run(steps, "seed 9\n", "--no-render"), 0);
  int runs = 0, level = 0;
  bool music = false, inRun = false;
  for (const std::string& line : game.Trace()) {
    ASSERT_EQ(Field(line, "boxes"), "[]") << line;
    if (Field(line, "run") == "null") {
      inRun = false;
      continue;
    }
    runs += inRun ? 0 : 1;
    inRun = true;
    level = std::max(level, Int(line, "level"));
    music = music || Field(Field(line, "music"), "stage").find("endless.txt\",true") != std::string::npos;
  }
  EXPECT_TRUE(music);
  EXPECT_GE(runs, 2);
  EXPECT_GE(level, 3);
}

}  // namespace

