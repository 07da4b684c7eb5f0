// The ScytheWhite jumps with the player: only a jump started this frame
// within 96 pixels, only when ready, and never without a player.
#include "enemy/enemy_sandbox.h"
#include "enemy/scythe_white.h"

namespace {

class ScytheWhiteTest : public EnemySandbox {};

TEST_F(ScytheWhiteTest, CopiesAJumpStartedNearItOnly) {
  Map& map = Load(Floor(12));
  struct Case {
    const char* name;
    bool player, jumpedThisFrame;
    float dx;
    bool jumps;
  };
  for (const Case& c : {Case{"a jump beside it", true, true, 60.0f, true},
                        Case{"a jump too far", true, true, 96.0f, false},
                        Case{"a fall past it", true, false, 60.0f, false},
                        Case{"no player at all", false, true, 60.0f, false}}) {
    SCOPED_TRACE(c.name);
    ScytheWhite* imp = new ScytheWhite(200.0f, 368.0f);
    Frame(map);  // settles on the ground
    Player* player = c.player ? new Player() : nullptr;
    if (player) {
      player->state = AIR;
      player->jumpedThisFrame = c.jumpedThisFrame;
    }
    playerPos = {200.0f + c.dx, 340.0f};
    Frame(map);
    EXPECT_EQ(imp->vy < 0.0f, c.jumps);
    EXPECT_EQ(imp->armed, !c.jumps);
    Clear();
  }
}

}  // namespace
