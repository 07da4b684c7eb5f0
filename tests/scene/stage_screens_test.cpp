// The stage title card and the results: their texts, their frames and
// waits, the count-in of the clear time into the total, and a window that
// closes while they show.
#include <string>
#include <vector>

#include "scene/screen_drawing.h"
#include "scene/screen_sandbox.h"
#include "scene/stage_results.h"
#include "scene/stage_title.h"

namespace {

// Adds nothing to ScreenSandbox but the suite's name; Start, flips and onFlip come from the base.
class StageScreensTest : public ScreenSandbox {};

TEST_F(StageScreensTest, Texts) {
  EXPECT_EQ(StageTitleText(1), "STAGE 1");
  EXPECT_EQ(StageTitleText(4), "STAGE 4");
  // Zeros pad the number to at least four digits, and a longer one widens the text instead of
  // being cut: 83 gives 0083, 12345 stays whole.
  EXPECT_EQ(ResultsTimeText("CLEAR TIME", 83), "CLEAR TIME 0083");
  EXPECT_EQ(ResultsTimeText("TOTAL TIME", 0), "TOTAL TIME 0000");
  EXPECT_EQ(ResultsTimeText("TOTAL TIME", 1234), "TOTAL TIME 1234");
  EXPECT_EQ(ResultsTimeText("TOTAL TIME", 12345), "TOTAL TIME 12345");
}

TEST_F(StageScreensTest, TheTitleCardFadesInHoldsTwoSecondsAndFadesOut) {
  Start();
  const int ms = platform::GetMilliseconds(), flip = platform::FlipCount();
  ShowStageTitle(2, 3);
  EXPECT_EQ(flips.size(), 25u + 25u + 1u);
  for (const Flip& f : flips) EXPECT_EQ(f.screen, SCREEN_STAGE_TITLE);
  EXPECT_EQ(WaitedSince(ms, flip), 2000);
  EXPECT_EQ(flips[0].sounds, std::vector<std::string>{"snd/cursor12.wav"});
  EXPECT_EQ(shownScreen, SCREEN_NONE) << "the trace forgets it afterwards";
}

TEST_F(StageScreensTest, AClosedWindowCutsTheFadesShortButNotTheWaits) {
  // Ten pumps pass before the close, hence the ten flips below instead of 51, while the two-second
  // wait still runs in full.
  Start("10\n");  // the window closes on the eleventh pump
  const int ms = platform::GetMilliseconds(), flip = platform::FlipCount();
  ShowStageTitle(1, 3);
  EXPECT_EQ(flips.size(), 10u);
  EXPECT_EQ(WaitedSince(ms, flip), 2000);
  // Dropping the title card's ten flips lets the check below see the results alone, which start
  // with the window already closed.
  flips.clear();
  ShowStageResults(1, 83, 0);
  EXPECT_TRUE(flips.empty());
}

TEST_F(StageScreensTest, TheClearTimeCountsIntoTheTotalOneSecondAFrame) {
  Start();
  // The digits of the two time rows of the stage results, as they should
  // read: four 24-pixel cells from the 12th of a centred 15-cell row.
  const int digitsX = screen::CentredX(15) + 11 * 24;
  auto digits = [digitsX](int y) { return Pixels(digitsX, y, 96, 24); };
  // Draws the rows on the same screen the results use and reads them back, so it has to run before
  // ShowStageResults.
  auto expected = [&](int clear, int total) {
    platform::ClearScreen();
    screen::DrawCentred(ResultsTimeText("CLEAR TIME", clear), 244);
    screen::DrawCentred(ResultsTimeText("TOTAL TIME", total), 300);
    return std::make_pair(digits(244), digits(300));
  };
  const auto before = expected(83, 100), oneLeft = expected(1, 182), after = expected(0, 183);
  // If the digits read back the same for different times, the comparisons below would prove
  // nothing.
  ASSERT_NE(before, after);
  std::vector<std::pair<std::vector<uint32_t>, std::vector<uint32_t>>> seen(140);
  onFlip = [&](int n) {
    // Flips count from 1: 25 end the fade-in, then each takes one second over, so flip 107 (25 +
    // 82) has 1 left and flip 108 has 0.
    if (n == 25 || n == 107 || n == 108 || n == 109) seen[static_cast<size_t>(n)] = {digits(244), digits(300)};
  };
  const int ms = platform::GetMilliseconds(), flip = platform::FlipCount();
  ShowStageResults(2, 83, 100);
  EXPECT_EQ(flips.size(), 25u + 83u + 25u + 1u);
  EXPECT_EQ(seen[25], before) << "the last frame of the fade-in";
  EXPECT_EQ(seen[107], oneLeft);
  EXPECT_EQ(seen[108], after) << "83 frames of count-in";
  EXPECT_EQ(seen[109], after) << "the fade-out starts at full opacity";
  // The count-in uses up 16 ms a second of the 3300 ms hold: 83 seconds take 1328 and leave 1972,
  // so 3672 ms in all.
  EXPECT_EQ(WaitedSince(ms, flip), 1200 + (3300 - 16 * 83) + 500);
  for (const Flip& f : flips) EXPECT_EQ(f.screen, SCREEN_RESULTS);
}

TEST_F(StageScreensTest, ALongClearTimeLeavesNoWaitAfterTheCountIn) {
  Start();
  // Both use up the whole hold, 250 * 16 being 4000 and 300 * 16 being 4800, so the remainder must
  // stop at zero, not go negative.
  for (int seconds : {250, 300}) {
    const int ms = platform::GetMilliseconds(), flip = platform::FlipCount();
    flips.clear();
    ShowStageResults(1, seconds, 0);
    EXPECT_EQ(flips.size(), static_cast<size_t>(25 + seconds + 25 + 1));
    EXPECT_EQ(WaitedSince(ms, flip), 1200 + 500);
  }
}

TEST_F(StageScreensTest, TheFinalResultsShowUnderTheGameOverPicture) {
  Start();
  bool pictureShown = false;
  onFlip = [&](int n) {
    // The flag also stays false if fewer than 25 flips come, so a run cut short fails too.
    if (n == 25) pictureShown = !AllBlack(Pixels(188, 143, 264, 34));
  };
  ShowFinalResults(5, 700);
  EXPECT_TRUE(pictureShown);
  // Stops the test here, as flips[0] is read next.
  ASSERT_FALSE(flips.empty());
  EXPECT_EQ(flips[0].sounds, std::vector<std::string>{"snd/tanoshii26-131031-nandainoitteme-mp3_cut2.mp3"});
  for (const Flip& f : flips) EXPECT_EQ(f.screen, SCREEN_FINAL_RESULTS);
}

}  // namespace
