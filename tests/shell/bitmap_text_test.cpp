// Bitmap text, read back from the screen: every glyph cell of the test
// sheets has its own colour, so the pixel under the pen tells which glyph
// was drawn (or none).
#include "shell/bitmap_text.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/catalogue_fixture.h"

namespace {

constexpr uint32_t SMALL_MARK = 0x4DC8, LARGE_MARK = 0x6332;  // green and blue of each sheet

class BitmapTextTest : public CatalogueFixture {
 protected:
  void SetUp() override {
    CatalogueFixture::SetUp();
    // Cell k of each sheet is coloured (k, mark).
    WritePicture(SheetFile(SHEET_CHAR_08), 128, 64,
                 [](int x, int y) { return 0xFF000000u | (uint32_t((y / 8) * 16 + x / 8) << 16) | SMALL_MARK; });
    WriteSolid(SheetFile(SHEET_CHAR_16), 256, 128);
    WritePicture(SheetFile(SHEET_CHAR_24), 384, 384,
                 [](int x, int y) { return 0xFF000000u | (uint32_t((y / 24) * 16 + x / 24) << 16) | LARGE_MARK; });
    ASSERT_EQ(LoadCatalogue(), 0);
    platform::ClearScreen();
  }

  // The character whose glyph covers pixel (x, y), or 0 for none.
  static char At(int x, int y, uint32_t mark = SMALL_MARK) {
    uint32_t p = platform::ReadPixel(x, y);
    return (p & 0xFFFF) == mark ? static_cast<char>((p >> 16) + 32) : 0;
  }
  // The characters of one text line, one cell of `size` each.
  static std::string Line(int y, int size, int cells, uint32_t mark = SMALL_MARK) {
    std::string line;
    for (int i = 0; i < cells; ++i) {
      char c = At(i * size + size / 2, y + size / 2, mark);
      line += c ? c : '_';
    }
    return line;
  }
};

TEST_F(BitmapTextTest, DrawText8ShowsCapitalsDigitsAndTheSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"time", "TIME__"},      {"A1/9 b", "A1/9_B"}, {"AB-C", "AB____"},  {"A:B", "A_____"},
      {"A[B", "A_____"},       {"A.B", "A_____"},    {"x2", "X2____"},    {"A\xE3\x81\x82", "A_____"},
  };
  for (const auto& c : cases) {
    platform::ClearScreen();
    EXPECT_EQ(DrawText8(0, 0, c.first), 0) << c.first;
    EXPECT_EQ(Line(0, 8, 6), c.second) << c.first;
  }
  platform::ClearScreen();
  DrawText8(16, 0, "AB\nC");
  EXPECT_EQ(At(20, 4), 'A');
  EXPECT_EQ(At(20, 12), 'C');  // back to the start column, one cell lower
}

TEST_F(BitmapTextTest, DrawTextSizedStretchesTheSmallGlyphsOrUsesTheLargeSheet) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.5", "1.5___"}, {"x X", "x_X___"}, {"a:b", "A:B___"}, {"<=>?@[", "<=>?@["},
      {"A]B", "A_____"}, {"A-B", "A_____"}, {"A,B", "A_____"}, {"A!B", "A_____"},
  };
  for (const auto& c : cases) {
    platform::ClearScreen();
    EXPECT_EQ(DrawTextSized(c.first, 0, 16, 0), 0) << c.first;
    EXPECT_EQ(Line(0, 16, 6), c.second) << c.first;
  }
  platform::ClearScreen();
  DrawTextSized("7\n8", 100, 16, 50);
  EXPECT_EQ(At(50, 100), '7');
  EXPECT_EQ(At(65, 115), '7');  // the whole 16 x 16 square
  EXPECT_EQ(At(66, 100), 0);
  EXPECT_EQ(At(50, 116), '8');

  platform::ClearScreen();
  EXPECT_EQ(DrawTextSized("Ex 9", 0, 24, 0), 0);
  EXPECT_EQ(Line(0, 24, 5, LARGE_MARK), "Ex_9_");
  EXPECT_EQ(At(0, 0, LARGE_MARK), 'E');
  EXPECT_EQ(At(23, 23, LARGE_MARK), 'E');
}

TEST_F(BitmapTextTest, AFailedGlyphDrawEndsTheTextExceptAtSize24) {
  ReleaseCatalogue();
  EXPECT_EQ(DrawText8(0, 0, "A"), -1);
  EXPECT_EQ(DrawText8(0, 0, " -A"), 0);  // stopped before any glyph
  EXPECT_EQ(DrawTextSized("A", 0, 16, 0), -1);
  EXPECT_EQ(DrawTextSized("A", 0, 24, 0), 0);
}

}  // namespace
