// Stand-in title until the title menu exists: a backdrop that fades in and
// stays until Escape or the window is closed.
#include "scene/title_scene.h"

#include "platform/platform.h"
#include "scene/scene_code.h"
#include "shell/game_state.h"
#include "shell/sprite.h"
#include "shell/transition.h"

namespace {

constexpr int ESCAPE_KEY = 1;

class TitleBackdrop : public Sprite {
 public:
  TitleBackdrop() : Sprite(PRIORITY_MENU) {}
  int Update() override {
    using namespace platform;
    int failed = 0;
    // Night sky in bands, with a moonlit horizon.
    for (int band = 0; band < 12; ++band)
      failed |= DrawBox(0, band * 40, SCREEN_WIDTH, band * 40 + 40, MakeColor(10 + band * 4, 12 + band * 5, 40 + band * 6), true);
    failed |= DrawBox(0, 400, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(20, 36, 24), true);
    failed |= DrawBox(440, 80, 500, 140, MakeColor(240, 232, 200), true);
    return failed ? -1 : 0;
  }
};

}  // namespace

int TitleScene() {
  ResetCreditsForTitle();
  Sprite* backdrop = new TitleBackdrop();
  Transition* fade = new Transition(true);
  int next = SCENE_QUIT;
  for (;;) {
    if (platform::ProcessMessages() != 0 || platform::IsKeyDown(ESCAPE_KEY)) break;
    if (fade && fade->IsComplete()) {
      fade->Kill();
      fade = nullptr;
    }
    platform::ClearDebugText();
    platform::ClearScreen();
    RunSprites();
    platform::Flip();
  }
  // Leaving with 1: the program is about to end, the sprites go with it.
  (void)backdrop;
  return next;
}
