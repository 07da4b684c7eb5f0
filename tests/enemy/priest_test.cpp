// The Priest: its intro, the summons and spell sizes that grow as its life
// drops, the order and timing of each spell, its hiding during the earth
// spell, the glide, and its death into the long last-boss ending. Played in
// a room of its own measure: the floor's top at 2272, the view from y 1888.
#include <cmath>
#include <vector>

#include "enemy/black_summon.h"
#include "enemy/earth_hand.h"
#include "enemy/enemy_death.h"
#include "enemy/enemy_sandbox.h"
#include "enemy/priest.h"
#include "enemy/priest_fire.h"
#include "enemy/thunder_hand.h"
#include "enemy/wind.h"

namespace {

// Plays the Priest's phases one at a time in a fixed room and checks their timing frame by frame.
// Most tests get a Priest from Ready, which skips the intro and enters the wanted phase with a
// chosen life, since life decides how many summons, hands and winds come. Spawned enemies are
// noticed by comparing CountKind before and after a frame. Tests that loop over several lives call
// Clear after each one, so that the next count starts from nothing.
class PriestTest : public EnemySandbox {
 protected:
  void SetUp() override {
    EnemySandbox::SetUp();
    earthHandLongStep = 0;
  }
  // The floor's top is 71 * 32 = 2272. The view covers x 160 to 800 and y 1888 to 2368, so its
  // middle is (480, 2128), and the player at 336 stands left of it. The positions expected in the
  // tests follow from these numbers, so changing one here breaks them.
  Map& Room() {
    Map& map = Load(Floor(71, 40));
    scrollX = 160;
    scrollY = 1888;
    playerPos = {336.0f, 2240.0f};
    return map;
  }
  // Returns the last enemy in list order, or null when the list is empty. It is used only right
  // after a count has risen, when there is one to find.
  static Enemy* Newest() {
    Enemy* last = nullptr;
    for (Enemy* e : enemyList) last = e;
    return last;
  }
  // A Priest past its intro, in a phase of the test's choosing.
  Priest* Ready(int phase, int life) {
    // The position given here does not matter, as the intro test shows by passing 9999 and finding
    // the Priest beside the player. Room must therefore have set playerPos before this.
    Priest* priest = new Priest(0.0f, 0.0f);
    priest->life = life;
    priest->SetPhase(phase);
    return priest;
  }
};

TEST_F(PriestTest, AppearsBesideThePlayerAndIdlesAfterItsIntro) {
  Map& map = Room();
  Priest* priest = new Priest(9999.0f, 9999.0f);
  // 192 pixels to the right of the player: 336 + 192 = 528.
  EXPECT_EQ(priest->x, 528.0f);
  EXPECT_EQ(priest->y, 2208.0f);
  EXPECT_EQ(priest->life, 32);
  EXPECT_TRUE(priest->IsBoss());
  EXPECT_TRUE(priest->IsHittable()) << "it can be hit before it is even drawn";
  // One frame short of the whole intro, so that the next frame alone must bring the change. The
  // idle check below works the same way.
  for (int f = 1; f < Priest::INTRO_FRAMES; ++f) Frame(map);
  EXPECT_EQ(priest->phase, Priest::INTRO);
  Frame(map);
  EXPECT_EQ(priest->phase, Priest::IDLE);
  for (int f = 1; f < Priest::IDLE_FRAMES; ++f) Frame(map);
  EXPECT_EQ(priest->phase, Priest::IDLE);
  Frame(map);
  EXPECT_NE(priest->phase, Priest::IDLE);
  EXPECT_EQ(CountKind(KIND_BLACK_SUMMON), 0) << "unhurt, it summons nothing";
}

TEST_F(PriestTest, SummonsMoreAsItsLifeDrops) {
  // The lives sit on both sides of each threshold: 21 summons nothing and 20 one, 10 still one and
  // 9 two.
  const struct {
    int life, summons;
  } cases[] = {{32, 0}, {21, 0}, {20, 1}, {10, 1}, {9, 2}, {1, 2}};
  for (const auto& c : cases) {
    Map& map = Room();
    Ready(Priest::IDLE, c.life);
    for (int f = 1; f < Priest::IDLE_FRAMES; ++f) Frame(map);
    EXPECT_EQ(CountKind(KIND_BLACK_SUMMON), c.summons) << "life " << c.life;
    Clear();
  }
}

TEST_F(PriestTest, SendsThreeFourOrFiveThunderHandsByLifeThenGlides) {
  const struct {
    int life;
    // The first hand comes at frame 40 for every life; the gap after it shrinks from 17 frames to
    // 13 and then 11 as life drops.
    std::vector<int> at;
  } cases[] = {{32, {40, 57, 74}}, {20, {40, 53, 66, 79}}, {9, {40, 51, 62, 73, 84}}};
  for (const auto& c : cases) {
    Map& map = Room();
    Priest* priest = Ready(Priest::THUNDER, c.life);
    std::vector<int> at;
    for (int p = 0; p < 150; ++p) {
      const int before = CountKind(KIND_THUNDER_HAND);
      // Checked before each frame, so the phase must hold through all 150 and change on the last
      // one.
      EXPECT_EQ(priest->phase, Priest::THUNDER);
      Frame(map);
      if (CountKind(KIND_THUNDER_HAND) > before) at.push_back(p);
    }
    EXPECT_EQ(at, c.at) << "life " << c.life;
    EXPECT_EQ(priest->phase, Priest::GLIDE) << "a thunder spell always ends in a glide";
    Clear();
  }
}

TEST_F(PriestTest, HidesAndCannotBeHurtWhileTenEarthHandsRise) {
  Map& map = Room();
  Priest* priest = Ready(Priest::EARTH, 32);
  priest->facingRight = false;  // hands from the view's right edge, leftwards
  EXPECT_FALSE(priest->IsHittable());
  EXPECT_FALSE(priest->IsHarmful());
  std::vector<float> xs;
  std::vector<int> frames;
  int f = 0;
  for (; priest->phase == Priest::EARTH && f < 1000; ++f) {
    const int before = CountKind(KIND_EARTH_HAND);
    Frame(map);
    // The frame just run may have ended the spell, so invulnerability is demanded only while the
    // phase is still EARTH.
    EXPECT_TRUE(priest->invulnerable || priest->phase != Priest::EARTH);
    if (CountKind(KIND_EARTH_HAND) > before) {
      xs.push_back(Newest()->x);
      frames.push_back(f);
    }
  }
  ASSERT_EQ(xs.size(), 10u);
  // 10 + 50 + 10 frames to vanish, then a hand every 10 frames.
  EXPECT_EQ(frames.front(), 75);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 10);
  // Gaps of 96 or 192 from the right edge (800), never two short ones running.
  float last = 800.0f;
  bool lastShort = false;
  for (float x : xs) {
    const float gap = last - x;
    EXPECT_TRUE(gap == 96.0f || gap == 192.0f) << gap;
    EXPECT_FALSE(lastShort && gap == 96.0f);
    lastShort = gap == 96.0f;
    last = x;
  }
  EXPECT_EQ(xs.front(), 608.0f) << "the line starts with a long gap";
  EXPECT_EQ(priest->phase, Priest::IDLE);
  EXPECT_TRUE(priest->IsHittable());
  EXPECT_EQ(std::fabs(priest->x - playerPos.first), 192.0f);
}

TEST_F(PriestTest, ReleasesSixSevenOrEightWindsByLifeAndComesBackHome) {
  const struct {
    int life, winds;
  } cases[] = {{32, 6}, {20, 7}, {9, 8}};
  for (const auto& c : cases) {
    Map& map = Room();
    Priest* priest = Ready(Priest::WIND_RING, c.life);
    // Read before any frame runs, because the spell moves the Priest down and must bring it back
    // to this height.
    const float homeY = priest->y;
    // 15 + 45 + 15 + 20 frames before the spin, then 90 into it.
    for (int f = 0; f < 95; ++f) Frame(map);
    EXPECT_EQ(priest->y, 2128.0f) << "sunk to the view's middle";
    EXPECT_EQ(priest->windStep, 4);
    for (int f = 0; f < 90; ++f) Frame(map);
    EXPECT_EQ(CountKind(KIND_WIND), 0);
    // All the winds come out together on this one frame, the 91st of the spin.
    Frame(map);
    EXPECT_EQ(CountKind(KIND_WIND), c.winds) << "life " << c.life;
    while (priest->phase == Priest::WIND_RING) Frame(map);
    EXPECT_EQ(priest->y, homeY);
    Clear();
  }
}

TEST_F(PriestTest, FireRingCastsSixBallsFromTheTopOfTheViewAndReappearsBesideThePlayer) {
  Map& map = Room();
  Priest* priest = Ready(Priest::FIRE_RING, 32);
  for (int f = 0; f < 50; ++f) Frame(map);
  EXPECT_EQ(priest->x, 0.0f) << "parked out of the way while vanished";
  EXPECT_EQ(priest->y, 0.0f);
  for (int f = 0; f < 30; ++f) Frame(map);
  // The middle of the view across, 160 + 320, and 160 pixels below its top at 1888.
  EXPECT_EQ(priest->x, 480.0f);
  EXPECT_EQ(priest->y, 2048.0f);
  std::vector<int> at;
  for (int p = 0; p < 120; ++p) {
    const int before = CountKind(KIND_PRIEST_FIRE);
    Frame(map);
    if (CountKind(KIND_PRIEST_FIRE) > before) at.push_back(p);
  }
  EXPECT_EQ(at, (std::vector<int>{0, 20, 40, 60, 80, 100}));
  for (int f = 0; f < 30; ++f) Frame(map);
  // The player is left of the view's middle: it comes back on the right.
  EXPECT_EQ(priest->x, 496.0f);
  // Back at its usual height, but 160 pixels from the player (496 - 336) where the intro and the
  // glide use 192.
  EXPECT_EQ(priest->y, 2208.0f);
  while (priest->phase == Priest::FIRE_RING) Frame(map);
  EXPECT_EQ(priest->phase, Priest::IDLE);
}

TEST_F(PriestTest, GlidesAtMostThreePixelsAFrameTo192FromThePlayer) {
  Map& map = Room();
  Priest* priest = Ready(Priest::IDLE, 32);
  // Moved before SetPhase, which fixes the glide's target on entry: 336 + 192 = 528. The 172
  // pixels between take at least 58 frames at 3 a frame.
  priest->x = 700.0f;
  priest->SetPhase(Priest::GLIDE);
  EXPECT_EQ(priest->glideTargetX, 528);
  float last = priest->x;
  while (priest->phase == Priest::GLIDE) {
    Frame(map);
    EXPECT_LE(last - priest->x, 3.0f);
    EXPECT_GE(last - priest->x, 0.0f);
    last = priest->x;
  }
  EXPECT_LT(std::fabs(priest->x - 528.0f), 1.0f);
}

TEST_F(PriestTest, ItsDeathIsTheLastBossEffectDrawnHigherWithArmsRaised) {
  Map& map = Room();
  Priest* priest = Ready(Priest::THUNDER, 1);
  for (int f = 0; f < 25; ++f) Frame(map);
  ASSERT_EQ(priest->pose, 15);
  // Kept now, because the Priest is gone from the sprites once RunSprites has dealt with the kill.
  const float y = priest->y;
  priest->life = 0;
  priest->Kill();
  RunSprites();
  ASSERT_EQ(effectList.size(), 1u);
  auto* death = dynamic_cast<EnemyDeath*>(*effectList.begin());
  ASSERT_NE(death, nullptr);
  EXPECT_EQ(death->deadKind, KIND_PRIEST);
  EXPECT_EQ(death->y, y - 16.0f);
  EXPECT_TRUE(bossDying);
}

TEST_F(PriestTest, EveryPictureHasItsCellAndAnUnknownOneFallsBackToFloating) {
  const struct {
    int picture, x, y, w, h;
  } cells[] = {{1, 0, 128, 96, 128},    {2, 96, 128, 96, 128},   {4, 0, 0, 96, 128},     {5, 96, 0, 96, 128},
               {7, 288, 128, 96, 128},  {12, 768, 128, 96, 128}, {13, 0, 384, 160, 160}, {16, 480, 384, 160, 160},
               {17, 0, 256, 160, 128},  {19, 320, 256, 160, 128}, {20, 0, 544, 160, 128}, {21, 160, 544, 160, 128},
               {24, 832, 0, 64, 64},    {26, 896, 0, 64, 64},    {27, 896, 64, 64, 64},  {28, 0, 672, 96, 128},
               {30, 192, 672, 96, 128}, {31, 288, 672, 160, 128}, {32, 448, 672, 160, 128}, {34, 688, 0, 40, 40},
               {35, 728, 0, 40, 40},    {36, 688, 80, 40, 40},   {37, 728, 40, 40, 40},  {38, 688, 40, 40, 40},
               {0, 0, 128, 96, 128},    {3, 0, 128, 96, 128},    {39, 0, 128, 96, 128},  {-5, 0, 128, 96, 128}};
  // Pictures 0, 3, 39 and -5 have no cell of their own and must give the same one as picture 1.
  for (const auto& c : cells) {
    const PriestCell got = PriestPicture(c.picture);
    EXPECT_EQ((std::vector<int>{got.x, got.y, got.w, got.h}), (std::vector<int>{c.x, c.y, c.w, c.h})) << c.picture;
  }
}

}  // namespace
