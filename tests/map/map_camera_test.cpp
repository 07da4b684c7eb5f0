// ComputeCamera: the view centred on the player, held inside the map
// (small maps centred), then by the nearest camera stopper on each side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terrain_fixture.h"

namespace {

class MapCameraTest : public TerrainSandbox {
 protected:
  struct Marker {
    int col, row;
    char marker;  // t top, b bottom, l left, r right, p pit
  };
  // An open map of w x h cells with the given markers.
  Map& Room(int w, int h, const std::vector<Marker>& markers = {}) {
    std::vector<std::string> terrain(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    std::vector<std::string> objects = terrain;
    for (const auto& m : markers) objects[static_cast<size_t>(m.row)][static_cast<size_t>(m.col)] = m.marker;
    return Terrain(terrain, objects);
  }
  static std::vector<Marker> Column(int col, char marker, int from, int to) {
    std::vector<Marker> run;
    for (int row = from; row <= to; ++row) run.push_back({col, row, marker});
    return run;
  }
  static std::vector<Marker> Row(int row, char marker, int from, int to) {
    std::vector<Marker> run;
    for (int col = from; col <= to; ++col) run.push_back({col, row, marker});
    return run;
  }
};

TEST_F(MapCameraTest, CentresOnThePointWithinTheMap) {
  const struct {
    const char* what;
    int w, h;
    float px, py, x, y;
  } cases[] = {
      {"a narrow, short map is centred", 10, 10, 100, 100, -160, -80},
      {"a screen-sized map never scrolls", 20, 15, 500, 400, 0, 0},
      {"near the top-left corner", 40, 30, 100, 100, 0, 0},
      {"in the middle", 40, 30, 700, 500, 380, 260},
      {"near the bottom-right corner", 40, 30, 1200, 900, 640, 480},
      {"a fraction of a pixel is kept", 40, 30, 400.5f, 300.25f, 80.5f, 60.25f},
  };
  for (const auto& c : cases) {
    Map& map = Room(c.w, c.h);
    auto [x, y] = map.ComputeCamera(c.px, c.py);
    EXPECT_FLOAT_EQ(x, c.x) << c.what;
    EXPECT_FLOAT_EQ(y, c.y) << c.what;
  }
}

TEST_F(MapCameraTest, StoppersHoldTheViewOnTheirSide) {
  auto join = [](std::vector<Marker> a, const std::vector<Marker>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // A 60 x 30 map with the player at (500, 480): the clamped view is at
  // (180, 240) and covers columns 5-25 and rows 7-22.
  const struct {
    const char* what;
    std::vector<Marker> markers;
    int lock;
    float px, py, x, y;
  } cases[] = {
      {"no stoppers", {}, 0, 500, 480, 180, 240},
      {"left stopper", Column(10, 'l', 0, 29), 0, 500, 480, 352, 240},
      {"only the nearest left stopper", join(Column(10, 'l', 0, 29), Column(12, 'l', 0, 29)), 0, 500, 480, 416, 240},
      {"left stopper in the view's bottom row only", {{10, 22, 'l'}}, 0, 500, 480, 180, 240},
      {"right stopper", Column(24, 'r', 0, 29), 0, 500, 480, 128, 240},
      {"right stopper in the view's bottom row only", {{25, 22, 'r'}}, 0, 500, 480, 160, 240},
      {"right stopper beyond the view", Column(26, 'r', 0, 29), 0, 500, 480, 180, 240},
      {"top stopper", Row(9, 't', 0, 59), 0, 500, 480, 180, 320},
      {"top stopper above the view", Row(5, 't', 0, 59), 0, 500, 480, 180, 240},
      {"bottom stopper", Row(20, 'b', 0, 59), 0, 500, 480, 180, 160},
      {"a pit holds the view like a bottom stopper", {{15, 21, 'p'}}, 0, 500, 480, 180, 192},
      // Outside a boss fight the searches start a margin away from the
      // player; with the map locked they start at the player.
      {"left stopper inside the margin", Column(9, 'l', 0, 29), 0, 325, 480, 5, 240},
      {"left stopper inside the margin, locked", Column(9, 'l', 0, 29), 1, 325, 480, 320, 240},
      {"top stopper inside the margin", Row(13, 't', 0, 59), 0, 500, 470, 180, 230},
      {"top stopper inside the margin, locked", Row(13, 't', 0, 59), 1, 500, 470, 180, 448},
      {"right stopper inside the margin", Column(15, 'r', 0, 29), 0, 470, 480, 150, 240},
      {"right stopper inside the margin, locked", Column(15, 'r', 0, 29), 1, 470, 480, -160, 240},
      {"bottom stopper inside the margin", Row(17, 'b', 0, 59), 0, 500, 480, 180, 240},
      {"bottom stopper inside the margin, locked", Row(17, 'b', 0, 59), 1, 500, 480, 180, 64},
      // A pit is searched from the player's row on: sinking towards it, the
      // player does not pull the view under it.
      {"a pit inside the margin", Row(17, 'p', 0, 59), 0, 500, 480, 180, 64},
      {"a pit in the player's own row is passed", Row(15, 'p', 0, 59), 0, 500, 480, 180, 240},
      // Stoppers come after the clamp, so they can push past the map's edge.
      {"left stopper near the map's left edge", Column(1, 'l', 0, 29), 0, 100, 480, 64, 240},
      {"bottom stopper near the map's top", Row(12, 'b', 0, 59), 0, 500, 300, 180, -96},
  };
  for (const auto& c : cases) {
    Map& map = Room(60, 30, c.markers);
    map.lock = c.lock;
    auto [x, y] = map.ComputeCamera(c.px, c.py);
    EXPECT_FLOAT_EQ(x, c.x) << c.what;
    EXPECT_FLOAT_EQ(y, c.y) << c.what;
  }
}

}  // namespace
