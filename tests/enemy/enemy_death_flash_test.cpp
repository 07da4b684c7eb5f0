// The last boss's death flashes the whole screen white 15 times a second;
// with reduce_flashing=1 in kavun.ini at most three times in any second.
// The death is drawn alone frame by frame with either setting, and the
// whole game's shots across it are checked with the setting on, played
// headless in the Priest's fixture room with its recorded replay
// (tests/data/replays/boss_priest.replay).
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemy/enemy_death.h"
#include "enemy/enemy_sandbox.h"
#include "input/player_settings.h"
#include "platform/png_file.h"
#include "scene/story_sandbox.h"

namespace {

// The replay's win (pinned by tests/scene/boss_fights_test.cpp) comes as the
// death's last frame: the flashes are the death's frames 100-199.
constexpr int WIN_FRAME = 5205;
constexpr int FIRST_SHOT = WIN_FRAME - EnemyDeath::LAST_BOSS_FRAMES + 90;
constexpr int LAST_SHOT = WIN_FRAME - EnemyDeath::LAST_BOSS_FRAMES + 210;
// A frame this much brighter (0-255) than the one before is a flash.
constexpr double FLASH_STEP = 40;

double MeanBrightness(const std::string& path) {
  SDL_Surface* shot = platform::LoadPng(path, 4096);
  if (!shot) return -1;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(shot);
  if (!rgb) return -1;
  double sum = 0;
  for (int y = 0; y < rgb->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x)
      sum += (((row[x] >> 16) & 0xFF) * 3 + ((row[x] >> 8) & 0xFF) * 6 + (row[x] & 0xFF)) / 10.0;
  }
  const double mean = sum / (rgb->w * rgb->h);
  SDL_FreeSurface(rgb);
  return mean;
}

// The frames (flip numbers) on which a flash starts, in the whole game's
// shots with reduce_flashing on.
std::vector<int> ShotFlashFrames() {
  StorySandbox game("flash_reduced", "boss_priest", 600, {"boss_priest"}, 4);
  game.Write("kavun.ini", "reduce_flashing = 1\n");
  std::string shots;
  for (int f = FIRST_SHOT; f <= LAST_SHOT; ++f) shots += (shots.empty() ? "" : ",") + std::to_string(f);
  EXPECT_EQ(game.Run(RecordedReplay("boss_priest"), "",
                     "--stage 4 --no-render --shots " + shots + " --shot-dir " + game.Path("")),
            0);
  std::vector<int> flashes;
  double before = -1;
  for (int f = FIRST_SHOT; f <= LAST_SHOT; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", f);
    const double now = MeanBrightness(game.Path(name));
    EXPECT_GE(now, 0) << name;
    if (before >= 0 && now - before > FLASH_STEP) flashes.push_back(f);
    before = now;
  }
  return flashes;
}

// At most `limit` of the frames within any 60 frames (a second).
int MostInASecond(const std::vector<int>& frames) {
  int most = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    int n = 0;
    for (size_t j = i; j < frames.size() && frames[j] < frames[i] + 60; ++j) ++n;
    most = std::max(most, n);
  }
  return most;
}

class EnemyDeathFlashTest : public EnemySandbox {
 protected:
  void TearDown() override {
    appliedPlayerSettings = PlayerSettings{};
    EnemySandbox::TearDown();
  }

  // The death drawn alone over a black screen: the frames on which a flash
  // starts.
  std::vector<int> DrawnFlashFrames(bool reduceFlashing) {
    Load({});
    appliedPlayerSettings.reduceFlashing = reduceFlashing;
    EnemyDeath* death = new EnemyDeath(KIND_PRIEST, -1, -1, 300.0f, 200.0f, false);
    std::vector<int> flashes;
    double before = -1;
    for (int frame = 0; death->alive && frame < EnemyDeath::LAST_BOSS_FRAMES + 10; ++frame) {
      platform::ClearScreen();
      RunSprites();
      double sum = 0;
      int count = 0;
      for (int y = 0; y < platform::SCREEN_HEIGHT; y += 8)
        for (int x = 0; x < platform::SCREEN_WIDTH; x += 8, ++count) {
          const uint32_t c = platform::ReadPixel(x, y);
          sum += (((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF)) / 10.0;
        }
      const double now = sum / count;
      if (before >= 0 && now - before > FLASH_STEP) flashes.push_back(frame);
      before = now;
    }
    return flashes;
  }
};

TEST_F(EnemyDeathFlashTest, ReduceFlashingSlowsTheFlashesToThreeASecond) {
  const std::vector<int> designed = DrawnFlashFrames(false);
  EXPECT_GE(MostInASecond(designed), 14) << "as designed: every 4 frames";
  Clear();
  const std::vector<int> reduced = DrawnFlashFrames(true);
  EXPECT_GE(reduced.size(), 3u) << "the death still flashes, only slower";
  EXPECT_LE(MostInASecond(reduced), 3);
}

TEST(EnemyDeathFlashShotsTest, TheWholeGameKeepsToThreeFlashesASecondWithTheSettingOn) {
  const std::vector<int> reduced = ShotFlashFrames();
  EXPECT_GE(reduced.size(), 3u) << "the shots did not catch the death";
  EXPECT_LE(MostInASecond(reduced), 3);
}

}  // namespace
