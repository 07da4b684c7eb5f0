// The task list under churn, as endless mode at its worst makes it:
//   SpriteChurn   per frame, 500 sprites made at the priorities enemies,
//                 effects, shots and items use (in a scattered order) into
//                 a list already holding a story frame's 40 standing
//                 sprites, then killed; one pass runs them all and deletes
//                 the dead. The sprites themselves do nothing, so this is
//                 the list's own cost: the sorted inserts, the pass and the
//                 deletions. The counter "vs_floor" is its time over
//                 MapFloor's measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench_screen.h"
#include "shell/sprite.h"

namespace {

constexpr int CHURN = 500;

class Idle : public Sprite {
 public:
  Idle(int priority, bool beforeEquals) : Sprite(priority, beforeEquals) {}
  int Update() override { return 0; }
};

// Where a story frame's standing sprites sit: the map's layers, thirty
// enemies, the player, the HUD and the fade.
void MakeStandingList() {
  for (int priority : {PRIORITY_BACKGROUND_FAR, PRIORITY_BACKGROUND_NEAR, PRIORITY_MAP, PRIORITY_FOREGROUND,
                       PRIORITY_PLAYER, PRIORITY_HUD, PRIORITY_FADE})
    new Idle(priority, false);
  for (int i = 0; i < 33; ++i) new Idle(PRIORITY_ENEMY, false);
}

void SpriteChurn(benchmark::State& state) {
  HeadlessScreen screen;
  MakeStandingList();
  const int priorities[] = {PRIORITY_EFFECT_2, PRIORITY_ENEMY,    PRIORITY_ATTACK, PRIORITY_EFFECT_0,
                            PRIORITY_ITEM,     PRIORITY_PROJECTILE, PRIORITY_EFFECT_1, PRIORITY_ENEMY};
  std::vector<Sprite*> made(CHURN);
  int frames = 0;
  std::chrono::duration<double, std::micro> spent{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < CHURN; ++i) {
      // Every seventh goes in front of its equals, as a few enemies do.
      made[static_cast<size_t>(i)] = new Idle(priorities[(i * 5) % 8], i % 7 == 0);
    }
    for (Sprite* sprite : made) sprite->Kill();
    RunSprites();
    spent += std::chrono::steady_clock::now() - start;
    ++frames;
  }
  const double floor = FloorMicroseconds(std::max(frames, 50));
  state.counters["floor_us"] = floor;
  state.counters["vs_floor"] = spent.count() / frames / floor;
  ReleaseSprites();
}
BENCHMARK(SpriteChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
