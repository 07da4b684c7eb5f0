// Story frames drawn on the headless renderer, on stage 1 as built from our
// sources, at the brightness play rests at (every enemy leaves it at 254):
//   PlayFrame     the pump, clear, one pass of the task list and the flip
//                 with the map in view, the player, the HUD and 20 enemies
//                 of the built-in kinds: an ordinary frame of play;
//   BusyFrame     the same with 30 enemies, 2 torches in flight, 20 effects
//                 (sparks and blasts) and a fade at 102 of 255.
// The counter "vs_floor" of each is its time over MapFloor's measured in the
// same run, the figure we track. The torches and effects are made again
// every 10 frames (outside the timing), so all of them are always on screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench_screen.h"
#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "enemy/item.h"
#include "player/attack.h"
#include "player/player.h"
#include "scene/interface.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/transition.h"

namespace {

constexpr int PLAY_ENEMIES = 20;
constexpr int BUSY_ENEMIES = 30;
constexpr int TORCHES = 2;
constexpr int EFFECTS = 20;
constexpr int RENEW_FRAMES = 10;
constexpr int FADE_COUNT = 12;  // the fade's count before its update: it draws at 102

// Stage 1's map with the player, the HUD and a row of unharmable enemies.
struct StoryScene {
  explicit StoryScene(int enemies) {
    LoadCatalogue();
    scrollX = scrollY = 0;
    player = new Player();
    playerPos = {320.0f, 352.0f};
    hud = new Interface(&player->life, &player->maxLife, &player->power);
    const int kinds[] = {KIND_BEAST_SMALL, KIND_SPIDER, KIND_BIRD, KIND_BEE, KIND_BEAST_SMALL};
    for (int i = 0; i < enemies; ++i) {
      Enemy* enemy =
          new Enemy(PRIORITY_ENEMY, kinds[i % 5], static_cast<float>(30 + 20 * i), 352.0f - 40.0f * (i % 3));
      enemy->invulnerable = true;
    }
    platform::SetDrawBrightness(RESTING_BRIGHTNESS, RESTING_BRIGHTNESS, RESTING_BRIGHTNESS);
  }
  ~StoryScene() {
    attackList.KillAll();
    effectList.KillAll();
    enemyList.KillAll();
    itemList.KillAll();
    hud->Kill();
    player->Kill();
    RunSprites();
    RunSprites();  // what the first pass's destructors left
    ReleaseCatalogue();
  }
  StoryScene(const StoryScene&) = delete;
  StoryScene& operator=(const StoryScene&) = delete;

  // One frame of the loop, timed.
  void Frame() {
    const auto start = std::chrono::steady_clock::now();
    platform::ProcessMessages();
    platform::ClearScreen();
    RunSprites();
    platform::Flip();
    spent += std::chrono::steady_clock::now() - start;
    ++frames;
  }

  void Report(benchmark::State& state) const {
    // What was on screen at the end, to show the scene stayed busy.
    state.counters["enemies"] = static_cast<double>(enemyList.size());
    state.counters["effects"] = static_cast<double>(effectList.size());
    const double floor = FloorMicroseconds(std::max(frames, 50));
    state.counters["floor_us"] = floor;
    state.counters["vs_floor"] = spent.count() / frames / floor;
  }

  Stage stage;
  Player* player = nullptr;
  Interface* hud = nullptr;
  int frames = 0;
  std::chrono::duration<double, std::micro> spent{0};
};

void RenewShotsAndEffects() {
  attackList.KillAll();
  effectList.KillAll();
  RunSprites();  // the killed ones go; everything else is drawn once more
  for (int i = 0; i < TORCHES; ++i)
    new Attack(Attack::TORCH, {200.0f + 300.0f * static_cast<float>(i), 300.0f}, i == 0);
  const Effect::Kind kinds[] = {Effect::SPARK, Effect::SMALL_BLAST, Effect::LARGE_BLAST};
  for (int i = 0; i < EFFECTS; ++i)
    new Effect(kinds[i % 3], static_cast<float>(40 + 29 * i), static_cast<float>(200 + 40 * (i % 4)));
}

void PlayFrame(benchmark::State& state) {
  StoryScene scene(PLAY_ENEMIES);
  for (auto _ : state) scene.Frame();
  scene.Report(state);
}
BENCHMARK(PlayFrame)->Unit(benchmark::kMicrosecond);

void BusyFrame(benchmark::State& state) {
  StoryScene scene(BUSY_ENEMIES);
  Transition* fade = new Transition(false, 1);
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % RENEW_FRAMES == 0) {
      state.PauseTiming();
      RenewShotsAndEffects();
      state.ResumeTiming();
    }
    fade->count = FADE_COUNT;
    scene.Frame();
  }
  scene.Report(state);
  fade->Kill();
}
BENCHMARK(BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
