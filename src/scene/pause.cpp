#include "scene/pause.h"

#include "input/input.h"
#include "platform/platform.h"
#include "scene/screen_drawing.h"
#include "scene/shown_screen.h"
#include "shell/music_record.h"

namespace {

constexpr int STEP_MS = 16;
constexpr int DIM_OPACITY = 128;
// Any non-zero start: the press that opened the pause is still down and
// must be let go before PAUSE counts again.
constexpr int STILL_HELD = 100;

void DrawPaused() {
  platform::SetBlendMode(platform::BLEND_ALPHA, DIM_OPACITY);
  platform::DrawBox(0, 0, platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT, platform::MakeColor(0, 0, 0), true);
  platform::SetBlendMode(platform::BLEND_NONE, 0);
  screen::DrawCentred("PAUSE", 228);
  platform::Flip();
}

}  // namespace

bool PlayInterrupted(const Input& input) { return platform::FocusLost() || input.padLost; }

bool RunPause(Input& input) {
  const auto& held = input.held[0];
  const bool interrupted = PlayInterrupted(input);
  if (held[Input::PAUSE] == 0 && !interrupted) return false;
  ShownScreen shown(SCREEN_PAUSE);
  const bool stageWasPlaying = stageMusic.IsPlaying();
  const bool bossWasPlaying = bossMusic.IsPlaying();
  stageMusic.Stop();
  bossMusic.Stop();
  DrawPaused();

  // Opened by an interruption with PAUSE up, the next press resumes.
  int hold = held[Input::PAUSE] != 0 ? STILL_HELD : 0;
  while (screen::WindowOpen()) {
    platform::WaitMs(STEP_MS);
    input.Update();
    if (held[Input::PAUSE] == 0) hold = 0;
    if (held[Input::PAUSE] != 0) {
      if (hold == 0) {
        if (held[Input::ATTACK] != 0 && held[Input::JUMP] != 0) return true;
        break;
      }
      ++hold;
    }
  }
  if (stageWasPlaying) stageMusic.Resume();
  if (bossWasPlaying) bossMusic.Resume();
  return false;
}
