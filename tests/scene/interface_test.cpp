// The HUD read back from the headless screen: hearts, the gauge, the lives
// digit with its small x, the clock's alignment and the endless layout.
#include <string>
#include <vector>

#include "scene/interface.h"
#include "scene/screen_sandbox.h"
#include "shell/bitmap_text.h"

namespace {

// Compared for equality with what ReadPixel returns, so a blended or slightly different shade
// fails.
constexpr uint32_t FILL = 0x8000FF;     // the gauge
constexpr uint32_t OUTLINE = 0x800080;  // its frame

class InterfaceTest : public ScreenSandbox {
 protected:
  void SetUp() override { Start(); }

  // Draws one frame of a HUD showing these numbers.
  void Show(int life, int maxLife, int power, int lives = 3) {
    // The HUD gets the addresses of these members, not the numbers, so they are kept in the
    // fixture, where they outlive this call.
    life_ = life;
    maxLife_ = maxLife;
    power_ = power;
    Interface* hud = new Interface(&life_, &maxLife_, &power_);
    hud->lives = lives;
    platform::ClearScreen();
    RunSprites();
    // Killed only after its frame is drawn: the pixels stay on the screen for the test to read,
    // and the next Show starts with a new HUD.
    hud->Kill();
  }

  // The 24 x 24 picture of a heart cell (0 full, 1 half, 2 empty) as drawn
  // on black.
  static std::vector<uint32_t> Heart(int which) {
    // This wipes the screen, so the cells have to be collected before Show draws the frame under
    // test.
    platform::ClearScreen();
    platform::DrawImage(0, 0, SheetCellAt(SHEET_ITEM, 24 * which, 256, 24, 24), true);
    return Pixels(0, 0, 24, 24);
  }

  int life_ = 0, maxLife_ = 0, power_ = 0;
};

TEST_F(InterfaceTest, HeartsShowTwoLifePointsEach) {
  const std::vector<std::vector<uint32_t>> cells = {Heart(0), Heart(1), Heart(2)};
  // If neighbouring cells looked alike, the comparisons below could not tell a full heart from a
  // half one, or a half one from an empty one.
  ASSERT_NE(cells[0], cells[1]);
  ASSERT_NE(cells[1], cells[2]);
  struct Case {
    int life, maxLife;
    std::vector<int> hearts;  // cell per heart, left to right
  };
  for (bool endless : {false, true}) {
    endlessMode = endless;
    const int x = endless ? 12 : 112;
    // There is one heart per two points of maxLife, filled from the left. Life 5 of 6 gives full,
    // full, half; life 1 of 6 gives half, empty, empty; a maximum of 4 gives just two hearts.
    for (const Case& c : {Case{6, 6, {0, 0, 0}}, Case{5, 6, {0, 0, 1}}, Case{4, 6, {0, 0, 2}}, Case{1, 6, {1, 2, 2}},
                          Case{0, 6, {2, 2, 2}}, Case{2, 4, {0, 2}}}) {
      SCOPED_TRACE(std::to_string(c.life) + " of " + std::to_string(c.maxLife) + (endless ? " endless" : " story"));
      Show(c.life, c.maxLife, 1000);
      for (size_t i = 0; i < c.hearts.size(); ++i)
        EXPECT_EQ(Pixels(x + 28 * static_cast<int>(i), 448, 24, 24), cells[static_cast<size_t>(c.hearts[i])])
            << "heart " << i;
      // The slot after the last heart. With three hearts in story mode it covers x 196 to 219,
      // which still ends before the gauge at 224.
      EXPECT_TRUE(AllBlack(Pixels(x + 28 * static_cast<int>(c.hearts.size()), 448, 24, 24))) << "no more hearts";
    }
  }
}

TEST_F(InterfaceTest, TheGaugeFillsAPixelPerTenPointsInsideItsFrame) {
  struct Case {
    int power;
    int filled;  // columns of fill from the left edge
  };
  for (bool endless : {false, true}) {
    endlessMode = endless;
    const int d = endless ? 124 : 224;
    for (const Case& c : {Case{1000, 100}, Case{250, 25}, Case{999, 99}, Case{1002, 100}, Case{0, 0}}) {
      SCOPED_TRACE(std::to_string(c.power) + (endless ? " endless" : " story"));
      Show(6, 6, c.power);
      // Columns 0 and 99 belong to the frame, so only 1 to 98 are checked. Power 250 fills columns
      // 1 to 24 and leaves 25 onwards black; 999 and 1000 both fill the whole inside.
      for (int x = d + 1; x < d + 99; ++x)
        ASSERT_EQ(platform::ReadPixel(x, 460), x < d + c.filled ? FILL : 0u) << "column " << x - d;
      // The frame: 100 x 24 from (d, 448).
      for (int x : {d, d + 99}) EXPECT_EQ(platform::ReadPixel(x, 460), OUTLINE);
      for (int y : {448, 471}) EXPECT_EQ(platform::ReadPixel(d + 50, y), OUTLINE);
      // One pixel past the right edge, then one below the bottom: even power 1002 must not spill
      // out of the frame.
      EXPECT_EQ(platform::ReadPixel(d + 100, 460), 0u);
      EXPECT_EQ(platform::ReadPixel(d + 50, 472), 0u);
    }
  }
}

TEST_F(InterfaceTest, LivesShowAsOneDigitAfterASmallX) {
  platform::ClearScreen();
  DrawText8(0, 0, "X");
  const std::vector<uint32_t> capital = Pixels(0, 0, 8, 8);
  struct Case {
    int lives;
    bool digit;
  };
  // Ten lives do not fit one digit: the icon and the x are still drawn, but the digit's place
  // stays black.
  for (const Case& c : {Case{3, true}, Case{0, true}, Case{9, true}, Case{10, false}}) {
    SCOPED_TRACE(c.lives);
    Show(6, 6, 1000, c.lives);
    EXPECT_FALSE(AllBlack(Pixels(32, 440, 32, 32))) << "the extra-life icon";
    std::vector<uint32_t> x = Pixels(64, 464, 8, 8);
    EXPECT_FALSE(AllBlack(x));
    // The x must differ from the capital drawn by DrawText8, and the check before it rules out a
    // blank cell passing as different.
    EXPECT_NE(x, capital);
    EXPECT_EQ(AllBlack(Pixels(72, 464, 8, 8)), !c.digit);
  }
}

TEST_F(InterfaceTest, TheClockEndsAtTheSamePlaceForOneToThreeDigits) {
  // Each further digit moves the start 24 to the left, so the end stays at 424: 400 + 24, 376 + 48
  // and 352 + 72. Zero counts as one digit.
  EXPECT_EQ(Interface::ClockX(7), 400);
  EXPECT_EQ(Interface::ClockX(0), 400);
  EXPECT_EQ(Interface::ClockX(42), 376);
  EXPECT_EQ(Interface::ClockX(120), 352);
  EXPECT_EQ(Interface::ClockX(7) - Interface::ClockX(120), 48);
  EXPECT_EQ(Interface::DisplayDistance(1234), 96);
}

}  // namespace
