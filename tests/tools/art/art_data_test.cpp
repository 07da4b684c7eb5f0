// The game's pictures: every sheet has the size and the drawn cells the game
// cuts from it, and the builder makes the same bytes from the same sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image.h"
#include "png_file.h"

namespace {

namespace fs = std::filesystem;

struct Rect {
  int x, y, w, h;
};

struct SheetCase {
  std::string name;
  int width, height;
  std::vector<Rect> inked;  // each must hold at least one visible pixel
  std::vector<Rect> blank;  // each must be fully transparent
  bool opaque = false;      // drawn without transparency: every pixel solid
};

std::ostream& operator<<(std::ostream& out, const SheetCase& c) { return out << c.name; }

// count cells of w x h from (x0, y), x stepping by step; a step of 0 stacks
// them downwards instead.
std::vector<Rect> Row(int x0, int step, int count, int y, int w, int h) {
  std::vector<Rect> cells;
  for (int i = 0; i < count; ++i) cells.push_back(step ? Rect{x0 + i * step, y, w, h} : Rect{x0, y + i * h, w, h});
  return cells;
}

std::vector<Rect> Join(std::vector<std::vector<Rect>> parts) {
  std::vector<Rect> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Frames 0-19 in a 4 x 5 block, then the odd cells, in frame order.
std::vector<Rect> PlayerFrames() {
  std::vector<Rect> frames;
  for (int k = 0; k < 20; ++k) frames.push_back({32 * (k % 4), 64 * (k / 4), 32, 64});
  frames.push_back({0, 320, 32, 64});
  frames.push_back({0, 384, 64, 32});  // lying dead
  frames.push_back({32, 320, 32, 64});
  frames.push_back({64, 320, 32, 64});
  frames.push_back({128, 0, 32, 64});
  frames.push_back({160, 0, 32, 64});
  return frames;
}

// The glyph cells the text routines draw: "/" to "[", the full stop and the
// small x; cell c - 32 holds code c.
std::vector<Rect> GlyphCells(int size) {
  std::vector<int> codes;
  for (int c = '/'; c <= '['; ++c) codes.push_back(c);
  codes.push_back('.');
  codes.push_back('x');
  std::vector<Rect> cells;
  for (int c : codes) cells.push_back({((c - 32) % 16) * size, ((c - 32) / 16) * size, size, size});
  return cells;
}

std::vector<SheetCase> Catalogue() {
  return {
      {"title", 640, 480, {{0, 0, 640, 480}}, {}, true},
      {"title_menu", 256, 160, Row(0, 0, 4, 0, 256, 40), {}, false},
      {"select", 32, 32, {{0, 0, 32, 32}}, {}, false},
      {"option_bg", 640, 480, {{0, 0, 640, 480}}, {}, true},
      // Centred on the screen from x = 188, so 264 wide.
      {"gameover", 264, 34, {{0, 0, 264, 34}}, {}, false},
      {"icon", 32, 32, {{0, 0, 32, 32}}, {}, false},
      {"player", 192, 416, PlayerFrames(), {}, false},
      {"item",
       256,
       352,
       Join({Row(0, 24, 3, 256, 24, 24),  // hearts: full, half, empty
             {{0, 224, 32, 32}, {192, 288, 32, 32}, {224, 288, 32, 32}, {224, 256, 32, 32}},
             Row(0, 32, 6, 0, 32, 32), Row(0, 32, 6, 288, 32, 32), Row(0, 32, 6, 320, 32, 32),
             Row(0, 32, 6, 32, 32, 64)}),
       {},
       false},
      // Field enemies: BeastSmall, Spider, Bee, Bird, Lobber, SpiderRed,
      // ScytheWhite and Wisp, and enemy.lua's green and royal bees ...
      {"enemy_01",
       256,
       192,
       Join({Row(0, 32, 6, 0, 32, 32), Row(0, 32, 6, 32, 32, 32), Row(0, 32, 7, 64, 32, 32), Row(0, 32, 8, 96, 32, 32),
             Row(0, 32, 8, 128, 32, 32), Row(0, 32, 4, 160, 32, 32)}),
       {},
       false},
      // ... Walker, Gunner, Needle, Lizard, Warp and BeastGreen ...
      {"enemy_02",
       256,
       256,
       Join({Row(0, 32, 2, 0, 32, 64), {{128, 0, 32, 64}}, Row(192, 32, 2, 0, 32, 64), Row(0, 32, 4, 64, 32, 64),
             Row(128, 64, 2, 64, 64, 32), Row(128, 64, 2, 128, 64, 32), Row(0, 32, 4, 128, 32, 64),
             Row(0, 32, 2, 192, 32, 64), {{128, 192, 32, 64}}}),
       {},
       false},
      // ... and the shots, the Buffalo's rock and the Insect's ice spikes.
      {"enemy_03", 256, 192, Join({Row(0, 32, 4, 0, 32, 32), Row(0, 32, 6, 32, 32, 64), Row(0, 32, 3, 160, 32, 32)}), {},
       false},
      // The bosses: the Buffalo, the Man-eater (head, stem, tendril) and the
      // Insect.
      {"boss1", 384, 256, Join({Row(0, 96, 4, 0, 96, 128), Row(0, 96, 4, 128, 96, 128)}), {}, false},
      {"boss2", 384, 256, Join({Row(0, 96, 4, 0, 96, 128), Row(0, 128, 3, 160, 128, 96)}), {}, false},
      {"boss3", 768, 480, Join({Row(0, 192, 4, 0, 192, 160), Row(0, 192, 4, 160, 192, 160), Row(0, 192, 3, 320, 192, 160)}),
       {},
       false},
      // The Priest: gliding, floating, vanishing, the wind, thunder and fire
      // poses, the overlays, the jewels, and its spells' pictures.
      {"boss4",
       1024,
       800,
       Join({Row(0, 96, 2, 0, 96, 128), Row(0, 96, 2, 128, 96, 128), Row(288, 96, 6, 128, 96, 128),
             Row(0, 160, 4, 384, 160, 160), Row(0, 160, 3, 256, 160, 128), Row(0, 160, 2, 544, 160, 128),
             Row(0, 96, 3, 672, 96, 128), Row(288, 160, 2, 672, 160, 128),
             {{832, 0, 64, 64}, {896, 0, 64, 64}, {896, 64, 64, 64}},
             {{688, 0, 40, 40}, {728, 0, 40, 40}, {688, 80, 40, 40}, {728, 40, 40, 40}, {688, 40, 40, 40}},
             {{608, 256, 32, 32}, {640, 256, 64, 64}, {704, 256, 96, 96}, {480, 256, 128, 128}},
             {{768, 0, 64, 64}, {768, 64, 64, 64}, {864, 256, 32, 32}},
             Row(800, 32, 2, 256, 32, 64), Row(800, 32, 2, 320, 32, 64), Row(864, 0, 3, 288, 32, 32),
             {{992, 256, 32, 128}, {960, 128, 64, 64}, {960, 192, 64, 64}, {896, 256, 96, 64}, {896, 320, 96, 64}}}),
       {},
       false},
      // The ending's boss portraits: solid pictures the card shows on black.
      {"ending_boss_buffalo", 400, 320, {{0, 0, 400, 320}}, {}, true},
      {"ending_boss_flower", 400, 320, {{0, 0, 400, 320}}, {}, true},
      {"ending_boss_03", 400, 320, {{0, 0, 400, 320}}, {}, true},
      {"ending_boss_04", 400, 320, {{0, 0, 400, 320}}, {}, true},
      {"attack", 800, 480, Join({Row(0, 32, 9, 448, 32, 32), Row(0, 160, 5, 0, 160, 64)}), {}, false},
      {"char_08", 128, 64, GlyphCells(8), {{0, 0, 8, 8}}, false},
      {"char_16", 256, 128, GlyphCells(16), {{0, 0, 16, 16}}, false},
      {"char_24", 384, 384, GlyphCells(24), {{0, 0, 24, 24}}, false},
  };
}

art::Image Load(const std::string& path) {
  art::Image image;
  std::string error;
  EXPECT_TRUE(art::PngFile::Read(path, &image, &error)) << error;
  return image;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunTool(const std::string& arguments) {
  const std::string command = std::string(KAVUN_ART_TOOL) + " " + arguments + " 2>/dev/null";
  return std::system(command.c_str());
}

std::string BuildSheet(const std::string& name, const std::string& folder) {
  fs::create_directories(folder);
  const std::string out = folder + "/" + name + ".png";
  const std::string src = std::string(KAVUN_ART_SOURCES) + "/";
  EXPECT_EQ(RunTool("sheet " + src + name + ".art " + src + "palette.txt " + out), 0) << name;
  return out;
}

class SheetTest : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetTest, HasTheSizeAndDrawnCellsTheGameCuts) {
  const SheetCase& c = GetParam();
  const art::Image sheet = Load(std::string(KAVUN_GAME_IMG) + "/" + c.name + ".png");
  ASSERT_EQ(sheet.Width(), c.width);
  ASSERT_EQ(sheet.Height(), c.height);
  for (const Rect& r : c.inked) EXPECT_TRUE(sheet.HasInk(r.x, r.y, r.w, r.h)) << "empty cell at " << r.x << "," << r.y;
  for (const Rect& r : c.blank) EXPECT_FALSE(sheet.HasInk(r.x, r.y, r.w, r.h)) << "ink in blank cell at " << r.x << "," << r.y;
  if (c.opaque) {
    int holes = 0;
    for (const art::Colour& p : sheet.Pixels()) holes += p.a != 255;
    EXPECT_EQ(holes, 0) << "see-through pixels in a picture drawn without transparency";
  }
}

// The normal build's files, and two fresh builds from the same sources, are
// byte for byte the same.
TEST_P(SheetTest, BuildsToTheSameBytesEveryTime) {
  const std::string name = GetParam().name;
  const std::string scratch = KAVUN_ART_SCRATCH;
  const std::string first = Bytes(BuildSheet(name, scratch + "/first"));
  const std::string second = Bytes(BuildSheet(name, scratch + "/second"));
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == Bytes(std::string(KAVUN_GAME_IMG) + "/" + name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SheetTest, testing::ValuesIn(Catalogue()),
                         [](const testing::TestParamInfo<SheetCase>& info) { return info.param.name; });

// A damaged twin keeps every transparent pixel where it was and only ever
// brightens the art, so it lines up with its sheet cell for cell.
TEST(DamagedTwin, KeepsTheShapeAndBrightensTheColours) {
  const std::string normal = std::string(KAVUN_GAME_IMG) + "/player.png";
  const std::string twin = std::string(KAVUN_ART_SCRATCH) + "/player_.png";
  fs::create_directories(KAVUN_ART_SCRATCH);
  ASSERT_EQ(RunTool("damaged " + normal + " " + twin), 0);
  const art::Image a = Load(normal), b = Load(twin);
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  bool changed = false;
  for (size_t i = 0; i < a.Pixels().size(); ++i) {
    const art::Colour p = a.Pixels()[i], q = b.Pixels()[i];
    ASSERT_EQ(p.a, q.a);
    if (p.a == 0) continue;
    EXPECT_GE(q.r, p.r);
    EXPECT_GE(q.g, p.g);
    EXPECT_GE(q.b, p.b);
    changed = changed || p != q;
  }
  EXPECT_TRUE(changed);
}

// A mistake in a source stops the build instead of drawing a wrong picture.
TEST(SheetSource, MistakesFailTheBuild) {
  const std::vector<std::string> broken = {
      "size 8 8\nrect purpleish 0 0 8 8\n",        // colour not in the palette
      "size 8 8\ncell a 4 4 8 8\n",                // cell outside the sheet
      "size 8 8\ngroup\nrect red 0 0 2 2\n",       // group never closed
      "size 8 8\nkey r red\ngrid 0 0\nrq\nend\n",  // grid character without a key
      "rect red 0 0 2 2\n",                        // no size
  };
  const std::string scratch = KAVUN_ART_SCRATCH;
  fs::create_directories(scratch);
  const std::string src = std::string(KAVUN_ART_SOURCES) + "/";
  for (const std::string& text : broken) {
    std::ofstream(scratch + "/broken.art") << text;
    EXPECT_NE(RunTool("sheet " + scratch + "/broken.art " + src + "palette.txt " + scratch + "/broken.png"), 0)
        << text;
  }
}

}  // namespace
