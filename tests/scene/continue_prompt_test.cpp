// The continue prompt on replayed devices: left and right toggle once per
// press (not while held from before), button 1 confirms, YES takes a credit
// before the icon hops, NO and a closed window take none.
#include <string>
#include <vector>

#include "scene/continue_prompt.h"
#include "scene/screen_sandbox.h"

namespace {

class ContinuePromptTest : public ScreenSandbox {
 protected:
  std::vector<int> Choices() const {
    std::vector<int> seen;
    for (const Flip& f : flips) seen.push_back(f.choice);
    return seen;
  }
};

TEST_F(ContinuePromptTest, Choices) {
  struct Case {
    const char* name;
    const char* steps;
    bool yes;
    int firstNo;  // the first flip showing NO selected, or 0
  };
  for (const Case& c : {
           Case{"button 1 held from the start confirms YES at once", "40 Z\n300\n", true, 0},
           Case{"a held right does nothing until pressed again", "25 RIGHT\n5 RIGHT\n2\n1 RIGHT\n3\n1 Z\n100\n", false, 33},
           Case{"right pressed as the choice starts", "25\n1 RIGHT\n1 Z\n100\n", false, 26},
           Case{"left toggles too, and back", "25\n1 LEFT\n1\n1 LEFT\n1 Z\n300\n", true, 26},
           Case{"both at once toggle once", "25\n1 LEFT RIGHT\n1 Z\n100\n", false, 26},
           Case{"other keys do nothing", "25\n3 X\n2 UP\n1 Z\n300\n", true, 0},
       }) {
    SCOPED_TRACE(c.name);
    Start(c.steps);
    EXPECT_EQ(AskContinue(), c.yes);
    EXPECT_EQ(credits, c.yes ? 2 : 3);
    std::vector<int> choices = Choices();
    ASSERT_GT(choices.size(), 26u);
    for (size_t i = 0; i < 25; ++i) EXPECT_EQ(choices[i], CHOICE_YES) << "fade-in frame " << i + 1;
    if (c.firstNo > 0) {
      EXPECT_EQ(choices[static_cast<size_t>(c.firstNo - 2)], CHOICE_YES);
      EXPECT_EQ(choices[static_cast<size_t>(c.firstNo - 1)], CHOICE_NO);
    }
    EXPECT_EQ(flips.back().choice, -1) << "the last frame is the cleared screen";
    EXPECT_EQ(shownScreen, SCREEN_NONE);
    TearDown();
    flips.clear();
  }
}

TEST_F(ContinuePromptTest, YesTakesACreditThenTheIconHopsThreeTimes) {
  Start("25\n1 Z\n300\n");
  const int ms = platform::GetMilliseconds(), flip = platform::FlipCount();
  EXPECT_TRUE(AskContinue());
  // 25 frames of fade-in; the press on the first frame of the choice ends
  // it unflipped; 3 hops of 33 frames, 25 frames of fade-out and the
  // cleared screen.
  ASSERT_EQ(flips.size(), 25u + 99u + 25u + 1u);
  for (size_t i = 0; i < 25; ++i) EXPECT_EQ(flips[i].credits, 3);
  for (size_t i = 25; i < flips.size(); ++i) EXPECT_EQ(flips[i].credits, 2) << "shown from the first hop on";
  EXPECT_EQ(WaitedSince(ms, flip), 3 * 500);
  EXPECT_EQ(flips[25].sounds, std::vector<std::string>{"snd/jingle-100125-logo02-mp3.mp3"});
}

TEST_F(ContinuePromptTest, AWindowClosedBeforeAChoiceTakesNothing) {
  Start("30\n");
  EXPECT_FALSE(AskContinue());
  EXPECT_EQ(credits, 3);
  EXPECT_EQ(flips.size(), 30u);
}

}  // namespace
