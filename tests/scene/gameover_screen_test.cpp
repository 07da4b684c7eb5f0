// The game over scene: the picture stands for its jingle and six seconds
// before ATTACK leads to the title; endless mode shows the two records.
#include <string>
#include <vector>

#include "input/input.h"
#include "scene/gameover_screen.h"
#include "scene/scene_code.h"
#include "scene/screen_drawing.h"
#include "scene/screen_sandbox.h"

namespace {

class GameoverScreenTest : public ScreenSandbox {};

TEST_F(GameoverScreenTest, AttackLeadsToTheTitleOnlyAfterThePictureHasStood) {
  struct Case {
    const char* name;
    const char* steps;
    int result;
  };
  // The first case presses Z on frame 41. The other two Z cases press it on frame 11, once for a
  // single frame and once held for 100; both must end in SCENE_QUIT, so an early press is neither
  // remembered nor counted later because the key is still down.
  for (const Case& c : {Case{"pressed after the fade-in", "40\n1 Z\n40\n", SCENE_TITLE},
                        Case{"pressed during the fade-in", "10\n1 Z\n60\n", SCENE_QUIT},
                        Case{"held on", "10\n100 Z\n", SCENE_QUIT}, Case{"Escape", "5\n1 ESC\n", SCENE_QUIT}}) {
    SCOPED_TRACE(c.name);
    Start(c.steps);
    Input input;
    // Read right before the scene runs: WaitedSince takes the time of the flips since then out of
    // the clock, which leaves the 6750 ms of pure waiting.
    const int ms = platform::GetMilliseconds(), flip = platform::FlipCount();
    EXPECT_EQ(GameoverScene(input), c.result);
    if (c.result == SCENE_TITLE) {
      EXPECT_EQ(WaitedSince(ms, flip), 750 + 6000);
      // The press's frame starts the fade-out; the scene leaves on the frame
      // that finds it complete, without flipping it.
      EXPECT_EQ(flips.size(), 41u + 24u);
      EXPECT_EQ(flips[0].sounds, std::vector<std::string>{"snd/jingle-090129-sleap01-mp3.mp3"});
    }
    // Every case needs its own platform and replay. The framework's own TearDown afterwards
    // returns at once, as started_ is already false. TearDown leaves flips alone, so they are
    // emptied separately.
    TearDown();
    flips.clear();
  }
}

TEST_F(GameoverScreenTest, StoryShowsThePictureAloneAndEndlessTheRecordsUnderIt) {
  Start();
  auto reference = [](const std::string& text, int y) {
    platform::ClearScreen();
    screen::DrawCentred(text, y);
    return Pixels(0, y, 640, 24);
  };
  // Drawn at the very rows checked below and read across the full width, so equality also shows
  // that nothing else stands beside the number.
  const std::vector<uint32_t> high = reference("96", 238), last = reference("40", 328);
  highRecord = 96;
  lastRecord = 40;
  for (bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "endless" : "story");
    endlessMode = endless;
    GameoverScreen* screen = new GameoverScreen();
    platform::ClearScreen();
    RunSprites();
    const int pictureY = endless ? 103 : 223;
    EXPECT_FALSE(AllBlack(Pixels(188, pictureY, 264, 34)));
    if (!endless) {
      EXPECT_TRUE(AllBlack(Pixels(0, 0, 640, 223))) << "nothing above the picture";
    }
    if (endless) {
      EXPECT_EQ(Pixels(0, 238, 640, 24), high);
      EXPECT_EQ(Pixels(0, 328, 640, 24), last);
      EXPECT_FALSE(AllBlack(Pixels(0, 198, 640, 24))) << "HIGH RECORD";
      EXPECT_FALSE(AllBlack(Pixels(0, 288, 640, 24))) << "YOUR RECORD";
    }
    // The extra pass after Kill comes before the other mode's screen is made.
    screen->Kill();
    RunSprites();
  }
}

}  // namespace
