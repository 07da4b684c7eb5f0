// The built-in field kinds moving over small maps: walls climbed or turned
// at, ledges, the spider's ambush and its leap into a ceiling, the shots'
// paths and their terrain, the bee's aim and the bird's speed.
#include <cmath>

#include "enemy/enemy_sandbox.h"

namespace {

class FieldKindsTest : public EnemySandbox {
 protected:
  // Makes an enemy from its marker at a cell, as the map would.
  static Enemy* FromMarker(int marker, int col, int row) {
    return new Enemy(marker, static_cast<float>(32 * col), static_cast<float>(32 * row));
  }
  static void Frames(Map& map, int n) {
    for (int i = 0; i < n; ++i) Frame(map);
  }
};

TEST_F(FieldKindsTest, ABeastTurnsOnlyAtAWallHigherThanItsStride) {
  // A wall in column 8 from row 9 down (its top at y = 288). The beast
  // walks right into it with its feet `below` pixels under that top: up to
  // its 2-pixel stride it is a step, beyond it a wall to turn at.
  std::vector<std::string> terrain(9, "");
  for (int r = 9; r < 15; ++r) terrain.push_back("........#");
  for (float below : {1.9f, 2.1f}) {
    SCOPED_TRACE(below);
    Map& map = Load(terrain);
    Enemy* beast = new Enemy(PRIORITY_ENEMY, KIND_BEAST_SMALL, 245.0f, 288.0f + below - 15.9f);
    beast->facingRight = true;
    Frame(map);
    EXPECT_EQ(beast->facingRight, below < 2.0f);
    Clear();
    map.Kill();
    RunSprites();
  }
}

TEST_F(FieldKindsTest, AWalkerTurnsAtALedgeInStoryModeAndWalksOffInEndless) {
  for (bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "endless" : "story");
    // A platform on row 10 from column 0 to 9, then a drop.
    std::vector<std::string> terrain(10, "");
    terrain.push_back("##########");
    Map& map = Load(terrain);
    endlessMode = endless;
    Enemy* walker = FromMarker(MARKER_WALKER, 6, 9);
    walker->facingRight = true;
    float furthest = 0.0f;
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
      Frame(map);
      gone = enemyList.empty();  // fell out of the view and was cleared away
      if (!gone) furthest = std::max(furthest, walker->x);
    }
    if (endless) {
      EXPECT_TRUE(gone) << "walked off the edge and fell";
    } else {
      ASSERT_FALSE(gone);
      // Column 9 is the last tile: it turns with its centre 12 to 20 pixels in.
      EXPECT_GE(furthest, 288.0f + 12.0f);
      EXPECT_LE(furthest, 288.0f + 21.25f);
      EXPECT_FALSE(walker->facingRight);
      EXPECT_NEAR(walker->y, 288.0f, 0.5f) << "still on the platform";
    }
    endlessMode = false;
    Clear();
    map.Kill();
    RunSprites();
  }
}

TEST_F(FieldKindsTest, AHiddenSpiderWaitsUnseenUntilThePlayerIsNear) {
  Map& map = Load(Floor(12));
  Enemy* spider = FromMarker(MARKER_SPIDER, 10, 5);  // (336, 176), nothing under it
  ASSERT_EQ(spider->mode, 1);
  scrollX = 5000;  // far off screen: a hidden spider stays
  playerPos = {336.0f + 128.0f, 300.0f};
  Frames(map, 5);
  EXPECT_TRUE(spider->alive);
  EXPECT_EQ(spider->mode, 1);
  EXPECT_EQ(spider->y, 176.0f);
  scrollX = 0;
  playerPos.first = 336.0f - 127.0f;
  Frame(map);
  EXPECT_EQ(spider->mode, 0);
  EXPECT_EQ(spider->vy, -7.0f);
  Frame(map);
  EXPECT_LT(spider->y, 176.0f) << "leaping";
}

TEST_F(FieldKindsTest, ASpiderLeapingIntoALowCeilingFallsBackAsFastAsItRose) {
  // Ceiling on row 4, the spider standing on row 8 (feet on its top).
  std::vector<std::string> terrain = Floor(8);
  terrain[4] = std::string(20, '#');
  Map& map = Load(terrain);
  Enemy* spider = FromMarker(MARKER_SPIDER, 5, 7);
  spider->counter = 120;
  playerPos = {1000.0f, 0.0f};
  float topmost = spider->y, speedDown = 0.0f;
  for (int i = 0; i < 40; ++i) {
    const float before = spider->vy;
    Frame(map);
    topmost = std::min(topmost, spider->y);
    if (before < 0.0f && spider->vy > 0.0f) speedDown = spider->vy;
  }
  EXPECT_GE(topmost + spider->hitTop, 160.0f - 0.01f) << "never into the ceiling";
  EXPECT_GT(speedDown, 3.0f) << "bounced down at the speed it had";
  EXPECT_TRUE(spider->onGround);
}

TEST_F(FieldKindsTest, ALobbedShotFliesFromTheScreenHalfAndBurstsOnAnyTerrain) {
  // A one-way floor along row 10: the shot bursts on it from any side,
  // here rising into it from below.
  std::vector<std::string> terrain(10, "");
  terrain.push_back(std::string(20, '-'));
  Map& map = Load(terrain);
  Enemy* lobber = FromMarker(MARKER_LOBBER, 15, 12);
  lobber->facingRight = true;
  playerPos = {1000.0f, 0.0f};
  lobber->counter = 233;
  Frame(map);
  ASSERT_EQ(enemyList.size(), 2u);
  Enemy* shot = Enemies().back();
  EXPECT_EQ(shot->kind, KIND_LOB_SHOT);
  EXPECT_FALSE(shot->facingRight) << "fired from the right half";
  int frames = 0;
  while (enemyList.size() == 2u && frames < 60) {
    EXPECT_LT(shot->x, 15 * 32 + 16.0f) << "flying left";
    Frame(map);
    ++frames;
  }
  EXPECT_EQ(enemyList.size(), 1u) << "burst";
  EXPECT_LT(frames, 20) << "on the floor above, on the way up";
}

TEST_F(FieldKindsTest, AnAimedShotGoesThroughWalls) {
  Map& map = Load(std::vector<std::string>(15, std::string(20, '#')));
  playerPos = {600.0f, 116.0f};
  Enemy* shot = new Enemy(KIND_AIMED_SHOT, true, 100.0f, 132.0f);
  Frames(map, 100);
  EXPECT_TRUE(shot->alive);
  EXPECT_FLOAT_EQ(shot->x, 400.0f);
}

TEST_F(FieldKindsTest, ABeeAimsAtFrame37AndFacesLeftForStraightUpOrDown) {
  Map& map = Load({});
  struct Case {
    const char* name;
    float dx, dy;  // the player, from the bee
    bool facingRight;
  };
  for (const Case& c : {Case{"right", 200.0f, 0.0f, true}, Case{"straight below", 0.0f, 200.0f, false},
                        Case{"straight above", 0.0f, -100.0f, false}, Case{"left", -100.0f, 0.0f, false}}) {
    SCOPED_TRACE(c.name);
    Enemy* bee = FromMarker(MARKER_BEE, 3, 3);  // at (112, 112)
    bee->facingRight = !c.facingRight;
    playerPos = {112.0f + c.dx, 112.0f + c.dy};
    Frames(map, 38);
    EXPECT_EQ(bee->facingRight, c.facingRight);
    EXPECT_EQ(bee->x, 112.0f) << "hovers until frame 65";
    EXPECT_EQ(bee->y, 112.0f);
    Frames(map, 28);
    EXPECT_NEAR(bee->x, 112.0f + (c.dx > 0 ? 3.0f : c.dx < 0 ? -3.0f : 0.0f), 1e-3f) << "one step of its dart";
    EXPECT_NEAR(bee->y, 112.0f + (c.dy > 0 ? 3.0f : c.dy < 0 ? -3.0f : 0.0f), 1e-3f);
    Clear();
  }
}

TEST_F(FieldKindsTest, ABirdIsFasterInEndlessMode) {
  Map& map = Load({});
  for (bool endless : {false, true}) {
    endlessMode = endless;
    Enemy* bird = FromMarker(MARKER_BIRD, 2, 5);
    Frames(map, 10);
    EXPECT_FLOAT_EQ(bird->x, 80.0f + (endless ? 20.0f : 15.0f));
    Clear();
  }
  endlessMode = false;
}

}  // namespace
