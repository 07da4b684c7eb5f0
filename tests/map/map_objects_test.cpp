// The object layer: what each marker spawns and where, the edge scan that
// spawns only what the camera has just revealed, markers handed back and
// restored out of sight, and the entrance and goal searches.
#include <cmath>

#include "enemy/enemy_sandbox.h"

namespace {

class MapObjectsTest : public EnemySandbox {};

TEST_F(MapObjectsTest, EachMarkerSpawnsItsKindAtItsPlace) {
  // Markers in column 5, row 6; ground under some of them in row 7, none
  // under the others (a spider or walker over a gap hides).
  struct Case {
    char marker;
    bool ground;
    int kind, life;
    float x, y;
    int mode;
  };
  for (const Case& c : {Case{'E', true, KIND_BEAST_SMALL, 1, 176.0f, 208.0f, 0},
                        Case{'R', true, KIND_SPIDER, 1, 176.0f, 208.0f, 0},
                        Case{'R', false, KIND_SPIDER, 1, 176.0f, 208.0f, 1},
                        Case{'K', true, KIND_LOBBER, 1, 176.0f, 208.0f, 0},
                        Case{'W', true, KIND_BIRD, 1, 176.0f, 208.0f, 0},
                        Case{'Q', true, KIND_BEE, 1, 176.0f, 208.0f, 0},
                        Case{'Y', true, KIND_WALKER, 2, 176.0f, 192.0f, 0},
                        Case{'Y', false, KIND_WALKER, 2, 176.0f, 192.0f, 1},
                        Case{'Z', true, KIND_GUNNER, 4, 176.0f, 192.0f, 0}}) {
    SCOPED_TRACE(std::string(1, c.marker) + (c.ground ? " on ground" : " over a gap"));
    std::vector<std::string> objects(6, "");
    objects.push_back(std::string(5, '.') + c.marker);
    Map& map = Load(c.ground ? Floor(7) : std::vector<std::string>{}, objects);
    map.SpawnAt(5, 6);
    ASSERT_EQ(enemyList.size(), 1u);
    const Enemy* e = Enemies().front();
    EXPECT_EQ(e->kind, c.kind);
    EXPECT_EQ(e->life, c.life);
    EXPECT_EQ(e->x, c.x);
    EXPECT_EQ(e->y, c.y);
    EXPECT_EQ(e->mode, c.mode);
    EXPECT_EQ(e->spawnCol, 5);
    EXPECT_EQ(e->spawnRow, 6);
    EXPECT_EQ(map.MarkerAt(5, 6), MARKER_NONE) << "the marker is used up";
    map.SpawnAt(5, 6);
    EXPECT_EQ(enemyList.size(), 1u) << "a used marker spawns nothing";
    Clear();
    map.Kill();
    RunSprites();
  }
}

TEST_F(MapObjectsTest, EachFieldClassMarkerSpawnsItsClassAtItsPlace) {
  // Markers in column 5, row 6, ground from row 8 down.
  struct Case {
    char marker;
    int kind;
    float x, y;
    int spawnRow;
  };
  for (const Case& c : {Case{'M', KIND_SUBCLASS, 176.0f, 192.0f, 6}, Case{'V', KIND_LIZARD, 176.0f, 192.0f, 6},
                        Case{'L', KIND_LIZARD, 176.0f, 208.0f, 6}, Case{'D', KIND_SPIDER_RED, 176.0f, 208.0f, 6},
                        Case{'C', KIND_SCYTHE_WHITE, 176.0f, 208.0f, 6}, Case{'O', KIND_SUBCLASS, 176.0f, 208.0f, 6},
                        Case{'I', KIND_NEEDLE, 176.0f, 224.0f, 6}}) {
    SCOPED_TRACE(std::string(1, c.marker));
    std::vector<std::string> objects(6, "");
    objects.push_back(std::string(5, '.') + c.marker);
    Map& map = Load(Floor(8), objects);
    map.SpawnAt(5, 6);
    ASSERT_EQ(enemyList.size(), 1u);
    const Enemy* e = Enemies().front();
    EXPECT_EQ(e->kind, c.kind);
    EXPECT_EQ(e->x, c.x);
    EXPECT_EQ(e->y, c.y);
    EXPECT_EQ(e->spawnCol, 5);
    EXPECT_EQ(e->spawnRow, c.spawnRow);
    EXPECT_NE(e->spawnCode, Enemy::NO_MARKER) << "it hands its marker back";
    EXPECT_EQ(map.MarkerAt(5, 6), MARKER_NONE);
    Clear();
    map.Kill();
    RunSprites();
  }
}

TEST_F(MapObjectsTest, AnExtraLifeMarkerPlacesAnItemOnTheCellCorner) {
  Map& map = Load({}, {"", "", "...+"});
  map.SpawnAt(3, 2);
  ASSERT_EQ(itemList.size(), 1u);
  EXPECT_EQ(Items().front()->kind, Item::EXTRA_LIFE);
  EXPECT_EQ(Items().front()->x, 96.0f);
  EXPECT_EQ(Items().front()->y, 64.0f);
}

TEST_F(MapObjectsTest, OnlyTheRevealedEdgeIsScanned) {
  // A marker well inside the view, one in the right edge column's middle,
  // one in that column's top row (a corner) and one in the bottom row.
  std::vector<std::string> objects(17, std::string(40, '.'));
  objects[5][10] = 'E';
  objects[5][21] = 'E';
  objects[1][21] = 'E';
  objects[1][20] = 'W';
  objects[0][21] = 'W';
  objects[16][8] = 'Q';
  Map& map = Load({}, objects);
  scrollX = 32;
  scrollY = 32;  // view columns 1-21, rows 1-16
  map.SpawnAtEdges(0.0f, 0.0f);
  EXPECT_TRUE(enemyList.empty()) << "a still camera reveals nothing";

  map.SpawnAtEdges(1.0f, 0.0f);
  ASSERT_EQ(enemyList.size(), 1u) << "right column, rows r + 1 to r + 14 only";
  EXPECT_EQ(Enemies().front()->spawnRow, 5);
  EXPECT_EQ(map.MarkerAt(10, 5), MARKER_BEAST_SMALL) << "inside the view, untouched";
  EXPECT_EQ(map.MarkerAt(21, 1), MARKER_BEAST_SMALL) << "the corner waits for a vertical move";

  map.SpawnAtEdges(0.0f, -1.0f);
  EXPECT_EQ(enemyList.size(), 3u) << "the top row, corners included";
  map.SpawnAtEdges(0.0f, 1.0f);
  EXPECT_EQ(enemyList.size(), 4u) << "the bottom row";
  map.SpawnAtEdges(-1.0f, 0.0f);
  EXPECT_EQ(enemyList.size(), 4u);
  EXPECT_EQ(map.MarkerAt(10, 5), MARKER_BEAST_SMALL);
}

TEST_F(MapObjectsTest, AHandedBackMarkerReturnsOnlyFarFromTheView) {
  // Distances of the cell from the view's top-left corner, in pixels.
  struct Case {
    int col, row;
    bool restored;
  };
  scrollX = 320;
  scrollY = 320;
  for (const Case& c : {Case{4, 10, false}, Case{3, 10, true},      // sx -192 waits, -224 returns
                        Case{36, 10, false}, Case{37, 10, true},    // sx 832 waits, 864 returns
                        Case{10, 2, false}, Case{10, 1, true},      // sy -256 waits, -288 returns
                        Case{10, 33, false}, Case{10, 34, true}}) {  // sy 736 waits, 768 returns
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    Map& map = Load({}, std::vector<std::string>(40, std::string(40, '.')));
    map.data->SetValue(4, c.col, c.row, MARKER_NONE);
    map.AddSpawnRecord(c.col, c.row, MARKER_BEAST_SMALL, map.generation);
    map.RestoreMarkers();
    EXPECT_EQ(map.MarkerAt(c.col, c.row), c.restored ? MARKER_BEAST_SMALL : MARKER_NONE);
    EXPECT_EQ(map.spawned.size(), c.restored ? 0u : 1u);
    map.Kill();
    RunSprites();
  }
}

TEST_F(MapObjectsTest, WhichEnemiesGiveTheirMarkerBack) {
  struct Case {
    const char* name;
    char marker;
    bool defeated;
    bool endless;
    bool returned;
  };
  for (const Case& c : {Case{"beast defeated", 'E', true, false, true}, Case{"beast gone off screen", 'E', false, false, true},
                        Case{"gunner defeated", 'Z', true, false, false},
                        Case{"gunner gone off screen", 'Z', false, false, true},
                        Case{"beast in endless mode", 'E', true, true, false}}) {
    SCOPED_TRACE(c.name);
    Map& map = Load(Floor(7), {"", "", "", "", "", "", ".....", ""});
    map.data->SetValue(4, 5, 6, c.marker == 'E' ? MARKER_BEAST_SMALL : MARKER_GUNNER);
    map.SpawnAt(5, 6);
    endlessMode = c.endless;
    Enemy* enemy = Enemies().front();
    if (c.defeated) enemy->life = 0;
    enemy->Kill();
    RunSprites();
    EXPECT_EQ(map.spawned.size(), c.returned ? 1u : 0u);
    endlessMode = false;
    Clear();
    map.Kill();
    RunSprites();
  }
}

TEST_F(MapObjectsTest, AMarkerHandedBackAfterTheMapWasReloadedIsDropped) {
  // A death reloads the map's chips before the task list deletes the
  // enemies killed with it: their records belong to the old load and would
  // write over the fresh markers (or spawn a second enemy).
  Map& map = Load(Floor(7), {"", "", "", "", "", "", ".....E"});
  map.SpawnAt(5, 6);
  enemyList.KillAll();
  EXPECT_FALSE(map.OpenFmf("fixture"));
  EXPECT_EQ(map.MarkerAt(5, 6), MARKER_BEAST_SMALL);
  RunSprites();
  EXPECT_TRUE(map.spawned.empty());
  map.SpawnAt(5, 6);
  EXPECT_EQ(enemyList.size(), 1u);
}

TEST_F(MapObjectsTest, EntrancesAndTheGoalAreTheBottomsOfTheirRuns) {
  Map& map = Load({}, {"", "", "", "", "", "...S", "...S.......G", "...S.......G"});
  EXPECT_EQ(map.FindEntrance(0), std::make_pair(112.0f, 223.9f));
  EXPECT_EQ(map.FindGoal(), std::make_pair(368.0f, 223.9f));
  EXPECT_EQ(map.FindEntrance(1), std::make_pair(0.0f, 0.0f)) << "not on this map";
  EXPECT_EQ(map.FindEntrance(8), std::make_pair(0.0f, 0.0f)) << "no such entrance";
}

}  // namespace
