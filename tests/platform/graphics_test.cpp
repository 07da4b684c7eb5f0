// Drawing on the headless screen, checked by reading pixels back: tint,
// mirror, rotation, scaling, blend modes, clipping and shared sub-images;
// what pictures cover, the draws skipped as invisible, and pictures loaded
// again.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/png_file.h"
#include "headless_platform.h"

namespace platform {
namespace {

constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF, BLACK = 0;

// Writes a small RGBA picture from rows of letters: R red, G green, B blue,
// W white, h half-transparent red, . transparent.
std::string WritePicture(const std::string& name, const std::vector<std::string>& rows) {
  int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = 0;
      switch (rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
        case 'R': c = 0xFFFF0000; break;
        case 'G': c = 0xFF00FF00; break;
        case 'B': c = 0xFF0000FF; break;
        case 'W': c = 0xFFFFFFFF; break;
        case 'h': c = 0x80FF0000; break;
        default: c = 0x000000FF; break;  // transparent, blue underneath
      }
      static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = c;
    }
  // Test processes run side by side: each writes its own files.
  std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
  platform::SavePng(s, path);
  SDL_FreeSurface(s);
  return path;
}

bool Near(uint32_t got, uint32_t want) {
  const int tolerance = 3;
  for (int shift = 0; shift <= 16; shift += 8)
    if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

#define EXPECT_PIXEL(x, y, want) \
  EXPECT_PRED2(Near, ReadPixel(x, y), want) << "pixel (" << (x) << ", " << (y) << ") is " << std::hex << ReadPixel(x, y)

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartHeadlessPlatform(), 0);
    redDot = LoadImage(WritePicture("red_dot.png", {"R."}));
    corner = LoadImage(WritePicture("corner.png", {"RWWW", "WWWW", "WWWW", "WWWW"}));
    ASSERT_GE(redDot, 0);
    ASSERT_GE(corner, 0);
    ClearScreen();
  }
  void TearDown() override { Shutdown(); }
  int redDot = -1, corner = -1;
};

TEST_F(GraphicsTest, TransparencyAndMirroring) {
  DrawBox(0, 0, 100, 100, MakeColor(0, 255, 0), true);
  DrawImage(10, 10, redDot, true);
  EXPECT_PIXEL(10, 10, RED);
  EXPECT_PIXEL(11, 10, GREEN);
  DrawImageMirrored(20, 10, redDot, true);
  EXPECT_PIXEL(20, 10, GREEN);
  EXPECT_PIXEL(21, 10, RED);
  DrawImage(30, 10, redDot, false);  // copied opaque: the hidden colour shows
  EXPECT_PIXEL(31, 10, BLUE);
}

TEST_F(GraphicsTest, BrightnessTintsPicturesAndBoxes) {
  SetDrawBrightness(254, 0, 0);
  DrawImage(10, 10, corner, true);
  EXPECT_PIXEL(11, 10, 0xFE0000);  // white drawn red
  DrawBox(20, 20, 22, 22, MakeColor(255, 255, 255), true);
  EXPECT_PIXEL(20, 20, 0xFE0000);
  SetDrawBrightness(255, 255, 255);
}

TEST_F(GraphicsTest, BlendModes) {
  struct Case {
    BlendMode mode;
    int param;
    uint32_t over;  // what lies underneath
    uint32_t want;  // red drawn over it
  };
  const Case cases[] = {
      {BLEND_NONE, 0, GREEN, RED},
      {BLEND_ALPHA, 128, GREEN, 0x807F00},
      {BLEND_ALPHA, 0, GREEN, GREEN},
      {BLEND_ADD, 255, GREEN, 0xFFFF00},
      {BLEND_ADD, 128, 0x000000, 0x800000},
      {BLEND_INVSRC, 255, GREEN, 0x00FFFF},
  };
  int x = 0;
  for (const Case& c : cases) {
    DrawBox(x, 0, x + 2, 2, (c.over >> 16 << 16) | (c.over & 0xFFFF), true);
    SetBlendMode(c.mode, c.param);
    DrawImage(x, 0, redDot, true);
    SetBlendMode(BLEND_NONE, 0);
    EXPECT_PIXEL(x, 0, c.want) << "mode " << c.mode << " at " << c.param;
    x += 4;
  }
  // A half-transparent black box, as the fades draw it.
  DrawBox(100, 100, 110, 110, MakeColor(200, 200, 200), true);
  SetBlendMode(BLEND_ALPHA, 153);
  DrawBox(100, 100, 110, 110, MakeColor(0, 0, 0), true);
  SetBlendMode(BLEND_NONE, 0);
  EXPECT_PIXEL(105, 105, 0x505050);
}

TEST_F(GraphicsTest, RotationAndScaleAboutTheCentre) {
  // A quarter turn clockwise moves the red top-left corner to the top right.
  DrawRotated(20, 20, 1.0, M_PI / 2, corner, true, false);
  EXPECT_PIXEL(21, 18, RED);
  EXPECT_PIXEL(18, 18, WHITE);
  // Mirrored and unturned: top right as well.
  DrawRotated(40, 20, 1.0, 0.0, corner, true, true);
  EXPECT_PIXEL(41, 18, RED);
  EXPECT_PIXEL(38, 18, WHITE);
  // Twice the size, centred: an 8 x 8 square from (56, 16).
  DrawRotated(60, 20, 2.0, 0.0, corner, true, false);
  EXPECT_PIXEL(56, 16, RED);
  EXPECT_PIXEL(57, 17, RED);
  EXPECT_PIXEL(58, 18, WHITE);
  EXPECT_PIXEL(63, 23, WHITE);
  EXPECT_PIXEL(64, 24, BLACK);
  // Stretched into a rectangle.
  DrawStretched(100, 0, 120, 10, redDot, true);
  EXPECT_PIXEL(105, 5, RED);
  EXPECT_PIXEL(115, 5, BLACK);
}

TEST_F(GraphicsTest, ClipAreaLimitsDrawingButNotClearing) {
  SetClipArea(0, 0, 15, 480);
  DrawImage(13, 0, corner, true);
  EXPECT_PIXEL(14, 0, WHITE);
  EXPECT_PIXEL(15, 0, BLACK);
  ClearScreen();
  ResetClipArea();
  DrawImage(13, 0, corner, true);
  EXPECT_PIXEL(15, 0, WHITE);
}

TEST_F(GraphicsTest, SheetCellsAndSubImagesShareThePicture) {
  int cells[4];
  std::string sheet = WritePicture("sheet.png", {"RRGG", "RRGG", "BBWW", "BBWW"});
  ASSERT_EQ(LoadSheet(sheet, 4, 2, 2, 2, 2, cells), 0);
  const uint32_t colours[] = {RED, GREEN, BLUE, WHITE};
  for (int i = 0; i < 4; ++i) {
    DrawImage(i * 10, 0, cells[i], true);
    EXPECT_PIXEL(i * 10 + 1, 1, colours[i]);
    EXPECT_PIXEL(i * 10 + 2, 1, BLACK);
  }
  int w = 0, h = 0;
  ASSERT_EQ(GetImageSize(cells[3], &w, &h), 0);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  int piece = DeriveImage(cells[1], 1, 1, 1, 1);
  ASSERT_GE(piece, 0);
  DrawImage(50, 50, piece, true);
  EXPECT_PIXEL(50, 50, GREEN);
  EXPECT_PIXEL(51, 50, BLACK);
  DrawImageRect(60, 60, 1, 0, 2, 2, cells[0], true, false);  // half on the picture
  EXPECT_PIXEL(60, 60, RED);
  EXPECT_PIXEL(61, 60, BLACK);
  // A cell outlives the sheet's other cells; a deleted handle no longer draws.
  DeleteImage(cells[0]);
  EXPECT_EQ(DrawImage(0, 0, cells[0], true), -1);
  EXPECT_EQ(DrawImage(0, 100, piece, true), 0);
  EXPECT_EQ(DeriveImage(cells[1], 1, 1, 2, 2), -1);  // beyond the cell
  int tooMany[9];
  EXPECT_EQ(LoadSheet(sheet, 9, 3, 3, 2, 2, tooMany), -1);  // more cells than the picture holds
  EXPECT_EQ(tooMany[0], -1);
}

TEST_F(GraphicsTest, BadHandlesAndMissingFilesFailWithoutHarm) {
  EXPECT_EQ(LoadImage("img\\no_such_picture.png"), -1);
  for (int handle : {-1, 0, 123456}) {
    EXPECT_EQ(DrawImage(0, 0, handle, true), -1);
    EXPECT_EQ(DrawRotated(0, 0, 1.0, 1.0, handle, true, true), -1);
    EXPECT_EQ(DrawStretched(0, 0, 5, 5, handle, true), -1);
    EXPECT_EQ(DrawImageRect(0, 0, 0, 0, 1, 1, handle, true, false), -1);
    EXPECT_EQ(DeleteImage(handle), -1);
  }
}

// A picture larger than any sheet the game uses is refused; a PNG by its
// header, before decoding: a tiny damaged file claiming 100 000 x 100 000
// pixels would otherwise stall the start-up.
TEST_F(GraphicsTest, PicturesLargerThanAnySheetAreRefused) {
  const struct {
    int width, height;
    bool loads;
  } cases[] = {{MAX_PICTURE_SIDE, 1, true}, {1, MAX_PICTURE_SIDE, true}, {MAX_PICTURE_SIDE + 1, 1, false},
               {1, MAX_PICTURE_SIDE + 1, false}};
  for (const auto& c : cases) {
    std::vector<std::string> rows(static_cast<size_t>(c.height), std::string(static_cast<size_t>(c.width), 'R'));
    const int image = LoadImage(WritePicture("wide.png", rows));
    EXPECT_EQ(image >= 0, c.loads) << c.width << " x " << c.height;
    if (image >= 0) DeleteImage(image);
  }
  // A real 1 x 1 picture whose header is made to claim 100 000 x 100 000.
  const std::string path = WritePicture("claims.png", {"R"});
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  const unsigned char huge[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
  std::fseek(file, 16, SEEK_SET);
  std::fwrite(huge, 1, sizeof huge, file);
  std::fclose(file);
  EXPECT_EQ(LoadImage(path), -1);
}

TEST_F(GraphicsTest, OffScreenImageKeepsACopyOfTheScreen) {
  DrawBox(0, 0, 8, 8, MakeColor(0, 0, 255), true);
  DrawBox(8, 0, 16, 8, MakeColor(255, 0, 0), true);
  int copy = MakeScreenImage(16, 8);
  ASSERT_GE(copy, 0);
  ASSERT_EQ(CopyScreen(0, 0, 16, 8, copy), 0);
  ClearScreen();
  DrawImage(100, 100, copy, false);
  EXPECT_PIXEL(101, 101, BLUE);
  EXPECT_PIXEL(110, 101, RED);
  DrawBox(200, 200, 210, 210, MakeColor(255, 255, 255), false);  // outline only
  EXPECT_PIXEL(200, 205, WHITE);
  EXPECT_PIXEL(205, 205, BLACK);
}

TEST_F(GraphicsTest, CoverageOfPicturesAndTheirParts) {
  const int picture = LoadImage(WritePicture("cover.png", {"..RRh", "..RR.", "WW..."}));
  ASSERT_GE(picture, 0);
  const int part = DeriveImage(picture, 2, 0, 2, 2);  // the red square
  const int screen = MakeScreenImage(4, 4);
  ASSERT_EQ(CopyScreen(0, 0, 4, 4, screen), 0);
  const struct {
    const char* what;
    int image, x, y, w, h;
    Coverage want;
  } cases[] = {
      {"clear corner", picture, 0, 0, 2, 2, COVER_CLEAR},
      {"red square", picture, 2, 0, 2, 2, COVER_OPAQUE},
      {"one clear pixel", picture, 2, 0, 2, 3, COVER_MIXED},
      {"a half-transparent pixel", picture, 4, 0, 1, 1, COVER_MIXED},
      {"clear beside red", picture, 1, 0, 2, 1, COVER_MIXED},
      {"beyond the picture", picture, 4, 0, 2, 1, COVER_MIXED},
      {"a negative corner", picture, -1, 0, 2, 2, COVER_MIXED},
      {"an empty rectangle", picture, 0, 0, 0, 2, COVER_MIXED},
      {"a derived image's own corner", part, 0, 0, 2, 2, COVER_OPAQUE},
      {"beyond a derived image", part, 0, 0, 3, 2, COVER_MIXED},
      {"an off-screen image", screen, 0, 0, 4, 4, COVER_MIXED},
      {"a bad handle", 123456, 0, 0, 1, 1, COVER_MIXED},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCoverage(c.image, c.x, c.y, c.w, c.h), c.want) << c.what;
}

// Skipped draws still answer as drawn, change nothing and are not counted.
TEST_F(GraphicsTest, DrawsThatCannotShowAreSkipped) {
  DrawBox(0, 0, 50, 50, MakeColor(0, 255, 0), true);
  const struct {
    BlendMode mode;
    int param;
    bool counted;
  } cases[] = {
      {BLEND_NONE, 0, true},  {BLEND_ALPHA, 0, false},  {BLEND_ADD, 0, false},  {BLEND_INVSRC, 0, false},
      {BLEND_ALPHA, 1, true}, {BLEND_ADD, 255, true},   {BLEND_INVSRC, 9, true},
  };
  for (const auto& c : cases) {
    SetBlendMode(c.mode, c.param);
    const int64_t before = DrawCount();
    EXPECT_EQ(DrawImage(10, 10, corner, true), 0);
    EXPECT_EQ(DrawBox(20, 20, 30, 30, MakeColor(255, 0, 0), true), 0);
    EXPECT_EQ(DrawRotated(40, 40, 1.0, 0.5, corner, true, true), 0);
    SetBlendMode(BLEND_NONE, 0);
    EXPECT_EQ(DrawCount() - before, c.counted ? 3 : 0) << "mode " << c.mode << " at " << c.param;
    if (!c.counted) {
      EXPECT_PIXEL(11, 11, GREEN);
      EXPECT_PIXEL(25, 25, GREEN);
    }
    DrawBox(0, 0, 50, 50, MakeColor(0, 255, 0), true);
  }
}

// An opaque picture is copied, not blended, at full opacity; that must not
// show, nor reach pictures with any see-through pixel.
TEST_F(GraphicsTest, FullOpacityShowsPicturesAsBlendingWould) {
  const int opaque = LoadImage(WritePicture("opaque.png", {"RRWW", "RRWW"}));
  const int holed = LoadImage(WritePicture("holed.png", {"RRWW", "RR.W"}));
  const int faint = LoadImage(WritePicture("faint.png", {"RRWW", "RRhW"}));
  ASSERT_GE(opaque, 0);
  ASSERT_GE(holed, 0);
  ASSERT_GE(faint, 0);
  const struct {
    const char* what;
    int image;
    uint32_t third;  // the pixel (2, 1) drawn over green
  } cases[] = {{"opaque", opaque, WHITE}, {"with a hole", holed, GREEN}, {"with a faint pixel", faint, 0x807F00}};
  int x = 0;
  for (const auto& c : cases) {
    for (const BlendMode mode : {BLEND_NONE, BLEND_ALPHA}) {
      DrawBox(x, 0, x + 8, 8, MakeColor(0, 255, 0), true);
      SetBlendMode(mode, 255);
      SetDrawBrightness(254, 254, 254);
      DrawImage(x, 0, c.image, true);
      DrawImageRect(x + 4, 4, 1, 1, 3, 1, c.image, true, false);  // a part of the bottom row
      SetDrawBrightness(255, 255, 255);
      SetBlendMode(BLEND_NONE, 0);
      EXPECT_PIXEL(x, 0, 0xFE0000) << c.what;
      EXPECT_PIXEL(x + 2, 1, c.third == WHITE ? 0xFEFEFE : c.third) << c.what << " in mode " << mode;
      EXPECT_PIXEL(x + 5, 4, c.third == WHITE ? 0xFEFEFE : c.third) << c.what << " in mode " << mode;
      x += 10;
    }
  }
}

TEST_F(GraphicsTest, APictureLoadedAgainIsReadAfreshOnlyWhenItsFileChanged) {
  const std::string path = WritePicture("again.png", {"RR", "RR"});
  const int first = LoadImage(path);
  const int second = LoadImage(path);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);
  // Each handle is its own: deleting one leaves the other drawing.
  DeleteImage(first);
  EXPECT_EQ(DrawImage(0, 0, second, true), 0);
  EXPECT_PIXEL(1, 1, RED);
  DeleteImage(second);
  // Let go of and loaded again before a flip, as a catalogue reload does.
  const int third = LoadImage(path);
  ASSERT_GE(third, 0);
  DrawImage(10, 0, third, true);
  EXPECT_PIXEL(11, 1, RED);
  // The file rewritten while its picture is loaded: the new picture loads.
  WritePicture("again.png", {"GGG", "GGG"});
  const int changed = LoadImage(path);
  int w = 0, h = 0;
  ASSERT_EQ(GetImageSize(changed, &w, &h), 0);
  EXPECT_EQ(w, 3);
  DrawImage(20, 0, changed, true);
  EXPECT_PIXEL(21, 1, GREEN);
  DrawImage(30, 0, third, true);
  EXPECT_PIXEL(31, 1, RED);  // the old handle keeps the old picture
  // A file gone from the disk loads no more, even while its picture is loaded.
  std::remove(path.c_str());
  EXPECT_EQ(LoadImage(path), -1);
  Flip();
  EXPECT_EQ(LoadImage(path), -1);
}

TEST_F(GraphicsTest, PicturesAskedForAheadLoadWithoutTheDiskOnceAWaitHasPassed) {
  const std::string chips = WritePicture("ahead_chips.png", {"RG"}), back = WritePicture("ahead_back.png", {"B"});
  ASSERT_EQ(PreloadImages({chips, back, ""}), 0);
  WaitMs(1);  // a blocking screen's pause: the files are decoded now
  std::remove(chips.c_str());
  std::remove(back.c_str());
  Flip();  // kept with no image on them while asked for
  const int loaded = LoadImage(chips);
  ASSERT_GE(loaded, 0);
  DrawImage(0, 0, loaded, true);
  EXPECT_PIXEL(0, 0, RED);
  EXPECT_PIXEL(1, 0, GREEN);
  EXPECT_GE(LoadImage(back), 0);
  // Left out of the next list, they go once no image uses them.
  PreloadImages({});
  DeleteImage(loaded);
  Flip();
  EXPECT_EQ(LoadImage(chips), -1);
  EXPECT_EQ(LoadImage(back), -1);
}

// A deferred picture is known by its header: its size and cells are there
// at once, its pixels come at the first draw (or the next wait); a file
// damaged past its header then draws nothing, and one that is not a PNG
// loads as it always did.
TEST_F(GraphicsTest, DeferredPicturesDecodeAtTheirFirstDrawOrTheNextWait) {
  const std::string path = WritePicture("later.png", {"RG", "BW"});
  const int later = LoadImageDeferred(path);
  ASSERT_GE(later, 0);
  int w = 0, h = 0;
  ASSERT_EQ(GetImageSize(later, &w, &h), 0);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  const int cell = DeriveImage(later, 1, 1, 1, 1);
  EXPECT_EQ(DrawImage(0, 0, later, true), 0);
  EXPECT_EQ(DrawImage(5, 0, cell, true), 0);
  EXPECT_PIXEL(0, 0, RED);
  EXPECT_PIXEL(1, 1, WHITE);
  EXPECT_PIXEL(5, 0, WHITE);
  EXPECT_EQ(GetCoverage(cell, 0, 0, 1, 1), COVER_OPAQUE);

  // Decoded in a wait: the file may go from the disk afterwards.
  const std::string waited = WritePicture("later_wait.png", {"G"});
  const int atWait = LoadImageDeferred(waited);
  WaitMs(1);
  std::remove(waited.c_str());
  EXPECT_EQ(DrawImage(10, 0, atWait, true), 0);
  EXPECT_PIXEL(10, 0, GREEN);

  // A good header over a body cut short.
  const std::string cut = WritePicture("later_cut.png", {"RRRR", "RRRR"});
  ASSERT_EQ(truncate(cut.c_str(), 40), 0);
  const int damaged = LoadImageDeferred(cut);
  ASSERT_GE(damaged, 0);
  EXPECT_EQ(DrawImage(20, 0, damaged, true), -1);
  EXPECT_EQ(DrawImage(20, 0, damaged, true), -1);
  EXPECT_PIXEL(20, 0, BLACK);
  EXPECT_EQ(LoadImage(cut), -1);

  EXPECT_EQ(LoadImageDeferred("img\\no_such_picture.png"), -1);
  const std::string text = ::testing::TempDir() + std::to_string(getpid()) + "_not_a_picture.png";
  std::FILE* file = std::fopen(text.c_str(), "wb");
  std::fputs("not a picture", file);
  std::fclose(file);
  EXPECT_EQ(LoadImageDeferred(text), -1);
}

// Before any wait, each flip decodes ahead a part of a deferred picture (its
// pixels from the file, then the rest) or one picture asked for: once the
// flips have read them, the files may go.
TEST_F(GraphicsTest, FlipsDecodeAheadWhatNoWaitHasYet) {
  const std::string deferred = WritePicture("flip_deferred.png", {"RG"}),
                    asked = WritePicture("flip_asked.png", {"BW"});
  const int later = LoadImageDeferred(deferred);
  ASSERT_GE(later, 0);
  PreloadImages({asked});
  Flip();  // the deferred picture's pixels
  std::remove(deferred.c_str());
  EXPECT_EQ(DrawImage(0, 0, later, true), 0);
  EXPECT_PIXEL(0, 0, RED);
  EXPECT_PIXEL(1, 0, GREEN);
  Flip();
  std::remove(asked.c_str());
  const int loaded = LoadImage(asked);
  ASSERT_GE(loaded, 0);
  DrawImage(10, 0, loaded, true);
  EXPECT_PIXEL(10, 0, BLUE);
  EXPECT_PIXEL(11, 0, WHITE);
}

// A picture of w x h pixels from a function of the pixel's position giving
// 0xAARRGGBB.
std::string WriteComputedPicture(const std::string& name, int w, int h,
                                 const std::function<uint32_t(int, int)>& pixel) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = pixel(x, y);
  std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
  platform::SavePng(s, path);
  SDL_FreeSurface(s);
  return path;
}

uint32_t Scramble(int x, int y) {
  uint32_t v = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
  v ^= v >> 13;
  return v * 1274126177u;
}

// Play rests at brightness 254, where pictures are drawn from copies
// scaled ahead; each must give the screen the tint's very pixels. Every
// picture of the game (and one with every colour level and partly clear
// pixels) is drawn over a noisy screen in every blend mode and every way
// play draws, once tinted and once from its copy.
TEST_F(GraphicsTest, RestedCopiesDrawExactlyAsTheTintWould) {
  const int noise = LoadImage(WriteComputedPicture("noise.png", SCREEN_WIDTH, SCREEN_HEIGHT,
                                                   [](int x, int y) { return 0xFF000000u | Scramble(x, y); }));
  ASSERT_GE(noise, 0);
  std::vector<std::string> pictures{WriteComputedPicture("levels.png", 256, 48, [](int x, int y) {
    const uint32_t alpha = y < 16 ? 255 : y < 32 ? 0 : static_cast<uint32_t>(x ^ y * 7) & 0xFF;
    return alpha << 24 | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(255 - x) << 8 | (Scramble(x, y) & 0xFF);
  })};
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KAVUN_GAME_DIR) + "/img"))
    if (entry.path().extension() == ".png") pictures.push_back(entry.path().string());
  std::sort(pictures.begin(), pictures.end());
  ASSERT_GT(pictures.size(), 30u) << "the game's pictures are missing";

  struct Blend {
    BlendMode mode;
    int param;
    bool transparent;
  };
  const Blend blends[] = {{BLEND_NONE, 0, false}, {BLEND_NONE, 0, true}, {BLEND_ALPHA, 255, true},
                          {BLEND_ALPHA, 130, true}, {BLEND_ADD, 255, true}};
  // Each way of drawing: the whole picture (w x h), a cell of it stretched
  // or turned, or every 32 x 32 cell of it in turn, as sheets are drawn.
  struct Picture {
    int image, w, h, cell;
    std::vector<int> cells;
  };
  struct Form {
    const char* what;
    std::function<void(const Picture& p, bool transparent)> draw;
  };
  const Form forms[] = {
      {"plain", [](const Picture& p, bool t) { DrawImage(17, 9, p.image, t); }},
      {"over the top left edge", [](const Picture& p, bool t) { DrawImage(-7, -5, p.image, t); }},
      {"a cell stretched", [](const Picture& p, bool t) { DrawStretched(5, 6, 149, 150, p.cell, t); }},
      {"a cell shrunk", [](const Picture& p, bool t) { DrawStretched(31, 3, 80, 40, p.cell, t); }},
      {"a cell stretched over the edge", [](const Picture& p, bool t) { DrawStretched(-9, -4, 183, 188, p.cell, t); }},
      {"a part", [](const Picture& p, bool t) { DrawImageRect(40, 30, 3, 2, p.w / 2, p.h / 2, p.image, t, false); }},
      {"a part of a cell mirrored",
       [](const Picture& p, bool t) { DrawImageRect(41, 29, 5, 1, 60, 40, p.cell, t, true); }},
      {"clipped",
       [](const Picture& p, bool t) {
         SetClipArea(50, 40, 300, 200);
         DrawImage(35, 25, p.image, t);
         ResetClipArea();
       }},
      {"a cell turned", [](const Picture& p, bool t) { DrawRotated(320, 240, 1.0, 0.7, p.cell, t, false); }},
      {"a cell turned a half circle", [](const Picture& p, bool t) { DrawRotated(101, 77, 1.0, M_PI, p.cell, t, false); }},
      {"a cell turned, scaled and mirrored",
       [](const Picture& p, bool t) { DrawRotated(300, 200, 1.5, 2.1, p.cell, t, true); }},
      {"a cell mirrored about its centre", [](const Picture& p, bool t) { DrawRotated(2, 3, 1.0, 0.0, p.cell, t, true); }},
      {"each cell",
       [](const Picture& p, bool t) {
         for (size_t k = 0; k < p.cells.size(); ++k) DrawImage(k % 20 * 32 + 3, k / 20 % 15 * 32 - 2, p.cells[k], t);
       }},
      {"each cell mirrored",
       [](const Picture& p, bool t) {
         for (size_t k = 0; k < p.cells.size(); ++k) DrawImageMirrored(k % 19 * 33, k / 19 % 14 * 33 + 5, p.cells[k], t);
       }},
      {"every fifth cell turned",
       [](const Picture& p, bool t) {
         for (size_t k = 0; k < p.cells.size(); k += 5)
           DrawRotated(k % 16 * 40 + 20.5f, k / 16 % 12 * 40 + 20, 1.0, 0.4 * static_cast<double>(k), p.cells[k], t, k % 2);
       }},
  };
  for (const std::string& path : pictures) {
    Picture p{LoadImage(path), 0, 0, -1, {}};
    ASSERT_GE(p.image, 0) << path;
    GetImageSize(p.image, &p.w, &p.h);
    p.cell = DeriveImage(p.image, p.w / 4, p.h / 4, std::min(p.w - p.w / 4, 96), std::min(p.h - p.h / 4, 96));
    ASSERT_GE(p.cell, 0) << path;
    for (int y = 0; y + 32 <= p.h; y += 32)
      for (int x = 0; x + 32 <= p.w; x += 32) p.cells.push_back(DeriveImage(p.image, x, y, 32, 32));
    for (const Blend& b : blends)
      for (const Form& f : forms) {
        std::vector<uint32_t> screens[2];
        for (const bool rested : {false, true}) {
          UseRestedCopiesForTests(rested);
          SetBlendMode(BLEND_NONE, 0);
          SetDrawBrightness(255, 255, 255);
          DrawImage(0, 0, noise, false);
          SetBlendMode(b.mode, b.param);
          SetDrawBrightness(254, 254, 254);
          f.draw(p, b.transparent);
          screens[rested] = ReadScreenForTests();
        }
        ASSERT_FALSE(screens[0].empty());
        EXPECT_TRUE(screens[0] == screens[1]) << path << " drawn " << f.what << " in blend mode " << b.mode << " at "
                                              << b.param << (b.transparent ? ", transparent" : "");
      }
    for (int cell : p.cells) DeleteImage(cell);
    DeleteImage(p.cell);
    DeleteImage(p.image);
  }
  UseRestedCopiesForTests(true);
  SetBlendMode(BLEND_NONE, 0);
  SetDrawBrightness(255, 255, 255);
}

}  // namespace
}  // namespace platform
