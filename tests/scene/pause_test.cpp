// The pause: it stays while the PAUSE that opened it is held, closes on the
// next press, gives up on a press with ATTACK and JUMP held, stops the music
// and resumes only what was playing.
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "input/input.h"
#include "scene/pause.h"
#include "scene/screen_sandbox.h"
#include "shell/music_record.h"

namespace {

// Input whose buttons follow a script, one entry per Update; when the
// script runs out nothing is held.
class ScriptedInput : public Input {
 public:
  void Add(int updates, std::set<int> down) {
    for (int i = 0; i < updates; ++i) script_.push_back(down);
  }
  int Update() override {
    std::set<int> down;
    if (!script_.empty()) {
      down = script_.front();
      script_.pop_front();
    }
    for (int b = 0; b < BUTTON_COUNT; ++b) {
      int& count = held[0][static_cast<size_t>(b)];
      count = down.count(b) ? count + 1 : 0;
    }
    ++updates;
    if (onUpdate) onUpdate();
    return 0;
  }
  // Forgets the script and starts with PAUSE just pressed, as the scene
  // calls the pause.
  void Open() {
    script_.clear();
    held[0].fill(0);
    Add(1, {PAUSE});
    Update();
    updates = 0;
  }

  int updates = 0;
  std::function<void()> onUpdate;

 private:
  std::deque<std::set<int>> script_;
};

class PauseTest : public ScreenSandbox {
 protected:
  void SetUp() override {
    Start();
    input.Open();
  }
  void TearDown() override {
    stageMusic = MusicRecord{};
    bossMusic = MusicRecord{};
    ScreenSandbox::TearDown();
  }

  ScriptedInput input;
};

constexpr int P = Input::PAUSE, A = Input::ATTACK, J = Input::JUMP;

TEST_F(PauseTest, WithoutPauseHeldItReturnsAtOnce) {
  input.Update();
  EXPECT_FALSE(RunPause(input));
  EXPECT_TRUE(flips.empty());
}

TEST_F(PauseTest, TheOpeningPressMustBeLetGoBeforeAPressCounts) {
  struct Case {
    const char* name;
    int held;     // updates PAUSE stays down after opening
    int released;
    std::set<int> press;  // what is down on the closing press
    bool gaveUp;
  };
  for (const Case& c : {Case{"let go and pressed", 0, 1, {P}, false}, Case{"held long", 150, 5, {P}, false},
                        Case{"give up", 3, 2, {P, A, J}, true}, Case{"give up, buttons first", 3, 2, {A, J, P}, true},
                        Case{"ATTACK alone", 0, 4, {P, A}, false}}) {
    SCOPED_TRACE(c.name);
    input.Open();
    input.Add(c.held, {P});
    input.Add(c.released, {});
    input.Add(1, c.press);
    input.Add(10, {});
    flips.clear();
    const int ms = platform::GetMilliseconds(), flip = platform::FlipCount();
    EXPECT_EQ(RunPause(input), c.gaveUp);
    EXPECT_EQ(input.updates, c.held + c.released + 1) << "it ends on the press";
    ASSERT_EQ(flips.size(), 1u) << "one dimmed frame, then nothing is flipped";
    EXPECT_EQ(flips[0].screen, SCREEN_PAUSE);
    EXPECT_EQ(WaitedSince(ms, flip), 16 * input.updates);
  }
}

TEST_F(PauseTest, HoldingAttackAndJumpWithoutANewPressDoesNothing) {
  input.Open();
  input.Add(20, {P, A, J});  // still the opening press
  input.Add(20, {A, J});
  input.Add(1, {P});
  EXPECT_FALSE(RunPause(input)) << "PAUSE pressed again after ATTACK and JUMP were let go";
  input.Open();
  input.Add(20, {P, A, J});
  input.Add(1, {A, J});
  input.Add(1, {P, A, J});
  EXPECT_TRUE(RunPause(input));
}

TEST_F(PauseTest, TheMusicStopsAndOnlyWhatWasPlayingGoesOn) {
  ASSERT_FALSE(stageMusic.Load("bgm\\boss01.txt"));
  ASSERT_FALSE(bossMusic.Load("bgm\\boss02.txt"));
  stageMusic.Restart();
  platform::WaitMs(1000);
  const int position = platform::GetSoundPosition(stageMusic.handle);
  ASSERT_TRUE(stageMusic.IsPlaying());
  ASSERT_FALSE(bossMusic.IsPlaying());
  bool quietWhilePaused = true;
  input.onUpdate = [&] { quietWhilePaused = quietWhilePaused && !stageMusic.IsPlaying() && !bossMusic.IsPlaying(); };
  input.Add(3, {P});
  input.Add(3, {});
  input.Add(1, {P});
  EXPECT_FALSE(RunPause(input));
  EXPECT_TRUE(quietWhilePaused);
  EXPECT_TRUE(stageMusic.IsPlaying());
  EXPECT_FALSE(bossMusic.IsPlaying()) << "not started by the resume";
  EXPECT_GE(platform::GetSoundPosition(stageMusic.handle), position) << "goes on from where it stopped";

  // Given up, the music stays stopped.
  input.Add(1, {});
  input.Add(1, {P, A, J});
  EXPECT_TRUE(RunPause(input));
  EXPECT_FALSE(stageMusic.IsPlaying());
}

}  // namespace
