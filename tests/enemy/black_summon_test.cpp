// The black summons: harmless and unhittable while they blink in, then on
// their way; a hornet with the player behind it dives ahead instead.
#include "enemy/black_beast.h"
#include "enemy/black_bird.h"
#include "enemy/black_hornet.h"
#include "enemy/enemy_sandbox.h"

namespace {

class BlackSummonTest : public EnemySandbox {};

TEST_F(BlackSummonTest, HarmlessWhileAppearingThenOnTheirWay) {
  Map& map = Load({});
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    BlackSummon* s = which == 0 ? static_cast<BlackSummon*>(new BlackBeast(true, 300.0f, 200.0f))
                     : which == 1 ? static_cast<BlackSummon*>(new BlackBird(true, 300.0f, 200.0f))
                                  : static_cast<BlackSummon*>(new BlackHornet(true, 300.0f, 200.0f));
    playerPos = {500.0f, 200.0f};
    for (int i = 0; i < 49; ++i) Frame(map);
    EXPECT_FALSE(s->IsHarmful());
    EXPECT_EQ(s->x, 300.0f) << "still while it blinks";
    Frame(map);
    EXPECT_TRUE(s->IsHarmful());
    EXPECT_FALSE(s->IsHittable());
    Frame(map);
    EXPECT_GT(s->x, 300.0f);
    Clear();
  }
}

TEST_F(BlackSummonTest, AHornetWithThePlayerBehindDivesAhead) {
  Map& map = Load({});
  BlackHornet* hornet = new BlackHornet(false, 300.0f, 200.0f);  // facing left
  playerPos = {500.0f, 200.0f};                                  // behind it
  for (int i = 0; i < 50; ++i) Frame(map);
  EXPECT_FLOAT_EQ(hornet->angle, 2.3561945f);
}

TEST_F(BlackSummonTest, AHornetDivingStraightDownIsClearedBelowTheScreen) {
  Map& map = Load({});
  BlackHornet* hornet = new BlackHornet(false, 320.0f, 200.0f);
  playerPos = {320.0f, 400.0f};  // straight below: it never reaches a side
  for (int i = 0; i < 50; ++i) Frame(map);
  for (int i = 0; i < 400 && Listed(hornet); ++i) Frame(map);
  EXPECT_FALSE(Listed(hornet));
}

}  // namespace
