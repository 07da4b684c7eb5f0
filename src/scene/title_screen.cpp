/*
 * Shows the title menu and turns the chosen item into the next scene's code. TitleScreen is the
 * sprite that draws the menu, while TitleScene reads the input and moves the sprite's `selected`.
 * A confirmed choice travels as the code of a fade-out and is returned once that fade has
 * finished; no input is acted on while a fade exists.
 */
#include "scene/title_screen.h"

#include "platform/platform.h"
#include "scene/endless_mode.h"
#include "scene/scene_code.h"
#include "scene/screen_drawing.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/transition.h"

const TitleScreen* shownTitleScreen = nullptr;

namespace {

struct MenuItem {
  int labelX, labelY;    // where the 256 x 40 label is drawn
  int cursorX, cursorY;  // where img\select.png is drawn beside it
  int scene;
};

// The index is shared by `selected` and the label cells of SHEET_TITLE_MENU, so reordering the
// rows means reordering the picture too. Scene codes must not be 0, which TitleScene's loop takes
// as no choice yet.
constexpr MenuItem kItems[TitleScreen::ITEM_COUNT] = {
    {264, 280, 232, 284, SCENE_STORY},
    {244, 328, 212, 332, SCENE_ENDLESS},
    {252, 376, 220, 380, SCENE_OPTIONS},
    {277, 424, 245, 428, SCENE_QUIT},
};

}  // namespace

TitleScreen::TitleScreen() : Sprite(PRIORITY_MENU) { shownTitleScreen = this; }

TitleScreen::~TitleScreen() {
  if (shownTitleScreen == this) shownTitleScreen = nullptr;
}

int TitleScreen::Update() {
  // The opaque picture goes first, as it would cover labels drawn before it.
  platform::DrawImage(0, 0, SheetImage(SHEET_TITLE), false);
  for (int i = 0; i < ITEM_COUNT; ++i) platform::DrawImage(kItems[i].labelX, kItems[i].labelY, SheetCell(SHEET_TITLE_MENU, i), true);
  platform::DrawImage(kItems[selected].cursorX, kItems[selected].cursorY, SheetImage(SHEET_SELECT), true);
  return 0;
}

int TitleScene(Input& input) {
  Transition* fade = new Transition(true);
  TitleScreen* title = new TitleScreen();
  ResetCreditsForTitle();
  for (;;) {
    // Leaving with 1 ends the program; the sprites go with it.
    if (!screen::WindowOpen()) return SCENE_QUIT;
    input.Update();
    const auto& held = input.held[0];
    if (!fade) {
      // Independent tests: with ATTACK and UP on the same frame the fade
      // carries the item chosen before the cursor moved.
      if (held[Input::ATTACK] == 1) {
        PlaySoundEffect(SE_CONFIRM);
        const int next = kItems[title->selected].scene;
        if (next == SCENE_STORY) ResetStageTimes();
        if (next == SCENE_ENDLESS) PrepareEndless();
        fade = new Transition(false, next);
      }
      if (held[Input::UP] == 1) {
        PlaySoundEffect(SE_CURSOR);
        // Adding ITEM_COUNT keeps the remainder from going negative: from 0, (0 + 4 - 1) % 4 gives
        // 3, the last item.
        title->selected = (title->selected + TitleScreen::ITEM_COUNT - 1) % TitleScreen::ITEM_COUNT;
      }
      if (held[Input::DOWN] == 1) {
        PlaySoundEffect(SE_CURSOR);
        title->selected = (title->selected + 1) % TitleScreen::ITEM_COUNT;
      }
    } else if (int next = TakeFinishedFade(fade)) {
      // The credit is taken when the fade-out ends, not at the key press.
      if (next == SCENE_STORY) --credits;
      title->Kill();
      return next;
    }
    platform::ClearDebugText();
    RunSpritesAndFlip();
  }
}
