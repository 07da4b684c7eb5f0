/*
 * Counts a black full-screen box through its opacity steps, one count per Update, until a poll
 * collects the finished fade's code.
 */
#include "shell/transition.h"

#include "platform/platform.h"

Transition::Transition(bool fadeIn, int code) : Sprite(PRIORITY_FADE), fadeIn(fadeIn), code(fadeIn ? 0 : code) {}

int Transition::Opacity() const {
  // Five steps of 51: the level changes every five frames.
  int level = count * 255 / LENGTH / 51;
  // At count 12 the level is 2: 153 fading in, 102 fading out.
  return fadeIn ? (5 - level) * 51 : level * 51;
}

int TakeFinishedFade(Transition*& fade) {
  if (!fade || !fade->IsComplete()) return 0;
  int code = fade->code;
  fade->Kill();
  fade = nullptr;
  return code;
}

int Transition::Update() {
  // Stops at LENGTH because IsComplete tests equality; a count past it would never match.
  if (count != LENGTH) ++count;
  platform::SetBlendMode(platform::BLEND_ALPHA, Opacity());
  int result = platform::DrawBox(0, 0, platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT, platform::MakeColor(0, 0, 0), true);
  platform::SetBlendMode(platform::BLEND_NONE, 0);
  return result == 0 ? 0 : -1;
}
