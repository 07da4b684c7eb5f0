// The enemies' share of a story frame, on stage 1 as built from our
// sources:
//   EnemyLogic    one frame of the story loop's logic with 30 live enemies
//                 of every built-in kind and 2 torches: every Move, the
//                 attacks' step, the edge spawn scan and marker restore,
//                 and the three hit passes (nothing drawn); the counter
//                 "vs_map_frame" is its time over one drawn frame of the
//                 map (as MapFrame) measured in the same run, the figure we
//                 track: it must stay a small fraction.
//   BossLogic     the same for the busiest boss frame: the Insect with six
//                 spiders and a row of ice spikes, and the Man-eater with two
//                 tendrils and a fan of shots, with 2 torches; "vs_map_frame"
//                 as above.
//   PriestLogic   the busiest Priest frame: the Priest spinning its ring of
//                 eight winds (it is at its weakest), eight winds already
//                 bouncing, five thunder hands, six fire balls, six black
//                 summons and two torches; "vs_map_frame" as above.
// The scene is set up again every 120 frames (outside the timing), so the
// enemies stay in view and the torches in flight.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_screen.h"
#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "enemy/icicle.h"
#include "enemy/insect.h"
#include "enemy/man_eater_fire.h"
#include "enemy/man_eater_sub.h"
#include "enemy/spider_sp.h"
#include "enemy/black_beast.h"
#include "enemy/black_bird.h"
#include "enemy/black_hornet.h"
#include "enemy/priest.h"
#include "enemy/priest_fire.h"
#include "enemy/thunder_hand.h"
#include "enemy/wind.h"
#include "enemy/item.h"
#include "player/attack.h"
#include "player/player.h"
#include "shell/game_state.h"

namespace {

constexpr int ENEMIES = 30;
constexpr int RESET_FRAMES = 120;

void KillScene() {
  attackList.KillAll();
  effectList.KillAll();
  enemyList.KillAll();
  itemList.KillAll();
  RunSprites();
  RunSprites();  // what the first pass's destructors left (drops)
  itemList.KillAll();
  RunSprites();
}

// Thirty enemies over the first screen and a half, two torches on their way.
void SetUpScene() {
  const int kinds[] = {KIND_BEAST_SMALL, KIND_SPIDER, KIND_BIRD, KIND_BEE, KIND_BEAST_SMALL};
  for (int i = 0; i < ENEMIES; ++i) {
    Enemy* e;
    if (i % 6 == 5)
      e = new Enemy(i % 12 == 5 ? 18 : 20, static_cast<float>(64 + 28 * i), 352.0f);  // walker, gunner markers
    else
      e = new Enemy(PRIORITY_ENEMY, kinds[i % 5], static_cast<float>(64 + 28 * i), 352.0f);
    e->invulnerable = true;  // struck every frame, never defeated
  }
  new Attack(Attack::TORCH, {200.0f, 340.0f}, true);
  new Attack(Attack::TORCH, {500.0f, 340.0f}, false);
}

// Times one drawn map frame of the map bench's view, in microseconds.
double MapFrameMicroseconds() {
  constexpr int MAP_FRAMES = 200;
  scrollX = 1087;
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < MAP_FRAMES; ++f) {
    platform::ProcessMessages();
    platform::ClearScreen();
    RunSprites();
    platform::Flip();
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  scrollX = 0;
  return spent.count() / MAP_FRAMES;
}

// Times the story loop's logic over frames of a scene that setUp makes
// again every RESET_FRAMES frames, and reports it against a map frame.
template <class SetUp>
void TimeLogic(benchmark::State& state, SetUp setUp) {
  Stage stage;
  Map& map = *stage.map;
  const double mapFrame = MapFrameMicroseconds();
  Player* player = new Player();
  playerPos = {40.0f, 200.0f};  // clear of them: the contact pass tests every one
  int frame = 0, frames = 0;
  std::chrono::duration<double, std::micro> spent{0};
  for (auto _ : state) {
    if (frame++ % RESET_FRAMES == 0) {
      state.PauseTiming();
      KillScene();
      setUp();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    for (Enemy* enemy : enemyList)
      if (enemy->alive) enemy->Move(map);
    StepAttacks(map);
    map.SpawnAtEdges(1.0f, 1.0f);
    map.RestoreMarkers();
    StrikeEnemies();
    HurtPlayerOnContact(*player);
    benchmark::DoNotOptimize(TakeItem(*player));
    for (Attack* attack : attackList) attack->hitEnemies.clear();
    spent += std::chrono::steady_clock::now() - start;
    ++frames;
  }
  state.counters["map_frame_us"] = mapFrame;
  state.counters["vs_map_frame"] = spent.count() / frames / mapFrame;
  KillScene();
  player->Kill();
  RunSprites();
}

void EnemyLogic(benchmark::State& state) { TimeLogic(state, SetUpScene); }
BENCHMARK(EnemyLogic)->Unit(benchmark::kMicrosecond);

// The Insect mid-summon over six spiders and a spreading row of spikes, the
// Man-eater fanning shots with its tendrils out.
void SetUpBosses() {
  Insect* insect = new Insect(400.0f, 304.0f);
  insect->state = Insect::SUMMON;
  insect->invulnerable = true;
  for (int i = 0; i < Insect::MAX_SPIDERS; ++i) new SpiderSP(true, static_cast<float>(200 + 40 * i), 300.0f);
  for (int i = 0; i < 6; ++i) new Icicle(false, static_cast<float>(300 - 32 * i), 336.0f);
  Enemy* eater = new Enemy(PRIORITY_ENEMY, KIND_MAN_EATER, 320.0f, 120.0f);
  eater->mode = 4;
  eater->counter = 1;
  eater->invulnerable = true;
  new ManEaterSub(true, 0.0f, 0.0f);
  new ManEaterSub(false, 0.0f, 0.0f);
  for (float angle : {0.5f, 1.5f, 2.5f}) new ManEaterFire(angle, 320.0f, 152.0f);
  new Attack(Attack::TORCH, {200.0f, 340.0f}, true);
  new Attack(Attack::TORCH, {500.0f, 340.0f}, false);
}

void BossLogic(benchmark::State& state) { TimeLogic(state, SetUpBosses); }
BENCHMARK(BossLogic)->Unit(benchmark::kMicrosecond);

// The Priest at its weakest, mid wind ring, with every kind of its spells
// and summons alive around it.
void SetUpPriest() {
  Priest* priest = new Priest(0.0f, 0.0f);
  priest->life = 9;
  priest->invulnerable = true;
  priest->SetPhase(Priest::WIND_RING);
  priest->windStep = 4;
  priest->windCount = Priest::WindsFor(priest->life);
  for (int i = 0; i < 8; ++i) new Wind(1.3f + 0.1f * static_cast<float>(i), static_cast<float>(200 + 40 * i), 2000.0f);
  thunderPassed = false;
  for (int i = 0; i < 5; ++i) new ThunderHand(false, static_cast<float>(300 + 30 * i), 150.0f);
  for (int i = 0; i < 6; ++i) new PriestFire(static_cast<float>(200 + 50 * i), 100.0f, playerPos.first, playerPos.second);
  for (int i = 0; i < 2; ++i) {
    new BlackBeast(false, static_cast<float>(300 + 40 * i), 320.0f);
    new BlackBird(true, static_cast<float>(300 + 40 * i), 200.0f);
    new BlackHornet(false, static_cast<float>(300 + 40 * i), 260.0f);
  }
  new Attack(Attack::TORCH, {200.0f, 340.0f}, true);
  new Attack(Attack::TORCH, {500.0f, 340.0f}, false);
}

void PriestLogic(benchmark::State& state) { TimeLogic(state, SetUpPriest); }
BENCHMARK(PriestLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
