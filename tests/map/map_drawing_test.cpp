// Map drawing: the cells under the camera in each layer, jumper
// animations on the terrain layer, cells whose chip shows nothing left
// undrawn, and the background picture fitted to a story map or repeating in
// endless mode, read back from the headless screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/map_sub.h"
#include "png_file.h"
#include "shell/game_state.h"
#include "terrain_fixture.h"

namespace {

// Chipset cell id is painted in a colour of its own (ids 0-47).
uint32_t CellColour(int id) { return platform::MakeColor(id * 5, 250 - id * 5, 128); }

class MapDrawingTest : public TerrainSandbox {
 protected:
  void SetUp() override {
    TerrainSandbox::SetUp();
    scrollX = scrollY = 0;
    endlessMode = false;
  }
  void TearDown() override {
    scrollX = scrollY = 0;
    endlessMode = false;
    TerrainSandbox::TearDown();
  }

  // Loading a chipset replaces the chipset picture; the tests draw with
  // one whose cells show their colours.
  static void LoadChipSet(Map& map, const std::string& name) {
    map.LoadChipSet(name);
    UseColouredCells();
  }
  static void UseColouredCells() {
    if (chipSetImage != -1) platform::DeleteImage(chipSetImage);
    for (int id = 0; id < 48; ++id)
      platform::DrawBox(id % 16 * 32, id / 16 * 32, id % 16 * 32 + 32, id / 16 * 32 + 32, CellColour(id), true);
    chipSetImage = platform::MakeScreenImage(512, 96);
    platform::CopyScreen(0, 0, 512, 96, chipSetImage);
    platform::ClearScreen();
  }

  // A picture w x h: colour a left of x = split, colour b from there on.
  static int Picture(int w, int h, int split, uint32_t a, uint32_t b) {
    platform::DrawBox(0, 0, split, h, a, true);
    platform::DrawBox(split, 0, w, h, b, true);
    int image = platform::MakeScreenImage(w, h);
    platform::CopyScreen(0, 0, w, h, image);
    platform::ClearScreen();
    return image;
  }

  // A story map of w x h cells drawing nothing but the background: every
  // drawn layer holds chip 255, which lies beyond the chipset picture.
  Map& Bare(int w, int h) {
    std::string row(static_cast<size_t>(w), '.');
    std::vector<std::string> rows(static_cast<size_t>(h), row);
    Map& map = Terrain(rows);
    UseColouredCells();
    for (uint8_t layer : {0, 1, 2, 3})
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) map.data->SetValue(layer, static_cast<uint32_t>(c), static_cast<uint32_t>(r), 255);
    return map;
  }

  static void Draw(Map& map) {
    platform::ClearScreen();
    map.backLayer->Update();
    map.middleLayer->Update();
    map.Update();
    map.frontLayer->Update();
  }
};

TEST_F(MapDrawingTest, TheViewStartsAtTheScrollsCellShiftedByItsRemainder) {
  // Terrain chip col + 1 in every column; the other layers empty (chip 0
  // is drawn too, so they are filled with 255 below).
  Map& map = Bare(30, 20);
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 30; ++c) map.data->SetValue(2, static_cast<uint32_t>(c), static_cast<uint32_t>(r), c + 1);
  scrollX = 33;
  scrollY = 40;
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(0, 10), CellColour(2));    // column 1 from x = -1
  EXPECT_EQ(platform::ReadPixel(30, 10), CellColour(2));
  EXPECT_EQ(platform::ReadPixel(31, 10), CellColour(3));   // column 2 from x = 31
  EXPECT_EQ(platform::ReadPixel(639, 479), CellColour(22));  // column 21, the 21st drawn
  // Left of the map nothing is drawn.
  scrollX = -40;
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(39, 10), 0u);
  EXPECT_EQ(platform::ReadPixel(40, 10), CellColour(1));
}

TEST_F(MapDrawingTest, EachLayerSpriteDrawsItsOwnLayer) {
  Map& map = Bare(3, 3);
  map.data->SetValue(0, 0, 0, 4);
  map.data->SetValue(1, 1, 0, 5);
  map.data->SetValue(2, 2, 0, 6);
  map.data->SetValue(3, 0, 1, 8);
  const struct {
    Sprite* sprite;
    int x, y;
    int id;
  } layers[] = {{map.backLayer, 0, 0, 4}, {map.middleLayer, 32, 0, 5}, {&map, 64, 0, 6}, {map.frontLayer, 0, 32, 8}};
  for (const auto& layer : layers) {
    platform::ClearScreen();
    layer.sprite->Update();
    for (const auto& other : layers)
      EXPECT_EQ(platform::ReadPixel(other.x + 5, other.y + 5), &other == &layer ? CellColour(layer.id) : 0u)
          << "layer sprite of priority " << layer.sprite->priority;
  }
}

TEST_F(MapDrawingTest, ScriptedChipsAreDrawnAtEachLayersOwnClock) {
  WriteChipSet("water", {}, "function UseLua(chip) return chip == 32 end\n"
                            "function GetChipType(chip, time) return '0' end\n"
                            "function GetChipDrawID(chip, time) return 32 + time % 4 end\n");
  Map& map = Bare(2, 1);
  LoadChipSet(map, "water");
  map.data->SetValue(3, 0, 0, 32);
  map.data->SetValue(2, 1, 0, 32);
  map.frame = 2;  // the terrain runs on the map's frame, the front layer on its own counter
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(5, 5), CellColour(32));
  EXPECT_EQ(platform::ReadPixel(37, 5), CellColour(34));
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(5, 5), CellColour(33));
  EXPECT_EQ(platform::ReadPixel(37, 5), CellColour(35));
  EXPECT_EQ(map.frontLayer->counter, 2);
  EXPECT_EQ(map.frame, 4);
}

TEST_F(MapDrawingTest, JumperAnimationsPlayInViewAndEndWithTheCellsOwnPicture) {
  // Jumper chips are 7 in this chipset; the bounce shows cells 40, 41, 42
  // and is over at frame 3 (chip 17 finishes at once).
  WriteChipSet("spring", {{7, "JUMP"}, {17, "JUMP"}},
               "function UseLua(chip) return false end\n"
               "function GetJumperAnimID(chip, frame)\n"
               "  if chip == 17 or frame >= 3 then return chip, true end\n"
               "  return 40 + frame, false\n"
               "end\n");
  Map& map = Bare(30, 2);
  LoadChipSet(map, "spring");
  map.data->SetValue(2, 1, 1, 7);
  map.data->SetValue(2, 2, 1, 17);
  map.data->SetValue(2, 25, 1, 7);
  map.jumpers = {{1, 1, 0}, {2, 1, 0}, {25, 1, 0}};
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(37, 37), CellColour(40));
  // Finished on its first call: gone, and the cell's own picture drawn.
  EXPECT_EQ(platform::ReadPixel(69, 37), CellColour(17));
  ASSERT_EQ(map.jumpers.size(), 2u);
  EXPECT_EQ(map.jumpers.front().frame, 1);
  EXPECT_EQ(map.jumpers.back().frame, 0);  // off screen: waits
  Draw(map);
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(37, 37), CellColour(42));
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(37, 37), CellColour(7));
  ASSERT_EQ(map.jumpers.size(), 1u);
  EXPECT_EQ(map.jumpers.front().col, 25);
  EXPECT_EQ(map.jumpers.front().frame, 0);
}

TEST_F(MapDrawingTest, AStoryBackgroundMeetsTheScreensEdgesAtEitherEndOfTheMap) {
  const uint32_t a = platform::MakeColor(200, 30, 30), b = platform::MakeColor(30, 30, 200);
  backgroundImage = Picture(320, 240, 160, a, b);
  Map& map = Bare(40, 30);  // 1280 x 960
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(0, 0), a);
  EXPECT_EQ(platform::ReadPixel(319, 239), b);
  EXPECT_EQ(platform::ReadPixel(320, 240), 0u);
  scrollX = 640;
  scrollY = 480;
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(319, 239), 0u);
  EXPECT_EQ(platform::ReadPixel(320, 240), a);
  EXPECT_EQ(platform::ReadPixel(639, 479), b);
  scrollX = 320;  // halfway: a quarter of the way for the smaller picture
  scrollY = 0;
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(159, 0), 0u);
  EXPECT_EQ(platform::ReadPixel(160, 0), a);
}

TEST_F(MapDrawingTest, AScreenWideMapShowsItsBackgroundStill) {
  const uint32_t a = platform::MakeColor(200, 30, 30), b = platform::MakeColor(30, 30, 200);
  backgroundImage = Picture(640, 480, 1, a, b);
  Map& map = Bare(20, 15);
  scrollX = 100;
  scrollY = 100;
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(0, 0), a);
  EXPECT_EQ(platform::ReadPixel(1, 0), b);
}

TEST_F(MapDrawingTest, TheBackLayersAlphaFadesTheBackground) {
  backgroundImage = Picture(640, 480, 640, platform::MakeColor(200, 100, 50), 0);
  Map& map = Bare(20, 15);
  map.backLayer->alpha = 0;
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(10, 10), 0u);
  map.backLayer->alpha = 128;
  Draw(map);
  const uint32_t half = platform::ReadPixel(10, 10);
  EXPECT_NEAR(static_cast<int>(half >> 16), 100, 2);
  EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 50, 2);
  // Blending is back to normal for whatever draws next.
  map.backLayer->alpha = 255;
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(10, 10), platform::MakeColor(200, 100, 50));
}

TEST_F(MapDrawingTest, AnEndlessBackgroundRepeatsAtAQuarterOfTheCamerasSpeed) {
  const uint32_t a = platform::MakeColor(200, 30, 30), b = platform::MakeColor(30, 30, 200);
  backgroundImage = Picture(200, 100, 100, a, b);
  Map& map = Bare(20, 15);
  endlessMode = true;
  scrollX = 400;  // the picture has moved 100 pixels
  scrollY = 300;  // and not at all vertically
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(0, 0), b);
  EXPECT_EQ(platform::ReadPixel(99, 99), b);
  EXPECT_EQ(platform::ReadPixel(100, 0), a);
  EXPECT_EQ(platform::ReadPixel(639, 0), b);  // the fourth copy
  EXPECT_EQ(platform::ReadPixel(0, 100), 0u);
  // Left of the origin the screen's left edge is still covered.
  scrollX = -40;
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(0, 0), b);
  EXPECT_EQ(platform::ReadPixel(10, 0), a);
}

TEST_F(MapDrawingTest, MissingPicturesDrawNothingAndFailNothing) {
  Map& map = Bare(3, 3);
  map.data->SetValue(2, 0, 0, 1);
  chipSetImage = -1;
  backgroundImage = -1;
  EXPECT_EQ(map.backLayer->Update(), 0);
  EXPECT_EQ(map.Update(), 0);
  endlessMode = true;
  EXPECT_EQ(map.backLayer->Update(), 0);
  EXPECT_EQ(platform::ReadPixel(5, 5), 0u);
}

// A chipset picture whose first four cells are clear, opaque red, half
// clear and half green, and faint blue.
void WriteChipPicture(const std::string& path) {
  art::Image picture(512, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      picture.Set(32 + x, y, art::Colour{255, 0, 0, 255});
      if (x >= 16) picture.Set(64 + x, y, art::Colour{0, 255, 0, 255});
      picture.Set(96 + x, y, art::Colour{0, 0, 255, 128});
    }
  std::string error;
  ASSERT_TRUE(art::PngFile::Write(picture, path, &error)) << error;
}

TEST_F(MapDrawingTest, CellsWhoseChipShowsNothingAreNotDrawn) {
  const uint32_t grey = platform::MakeColor(100, 100, 100);
  backgroundImage = Picture(640, 480, 640, grey, grey);
  Map& map = Bare(4, 1);
  WriteChipPicture("img/cells.png");
  WriteChipSet("cells", {}, "function UseLua(chip) return false end\n");
  map.LoadChipSet("cells");
  for (int col = 0; col < 4; ++col) map.data->SetValue(2, static_cast<uint32_t>(col), 0, col);
  const int64_t before = platform::DrawCount();
  Draw(map);
  EXPECT_EQ(platform::DrawCount() - before, 4) << "the background and chips 1-3";
  EXPECT_EQ(platform::ReadPixel(5, 5), grey);
  EXPECT_EQ(platform::ReadPixel(37, 5), platform::MakeColor(255, 0, 0));
  EXPECT_EQ(platform::ReadPixel(69, 5), grey);
  EXPECT_EQ(platform::ReadPixel(85, 5), platform::MakeColor(0, 255, 0));
  const uint32_t faint = platform::ReadPixel(101, 5);
  EXPECT_NEAR(static_cast<int>(faint & 0xFF), 177, 2);  // half blue over grey
  EXPECT_NEAR(static_cast<int>(faint >> 16), 50, 2);
  // What was read belongs to that picture: another one put in its place
  // has every cell drawn.
  UseColouredCells();
  Draw(map);
  EXPECT_EQ(platform::ReadPixel(5, 5), CellColour(0));
}

}  // namespace
