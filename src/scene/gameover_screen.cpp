/*
 * Shows the game over picture and carries the scene from fade-in to the title. The fade pointer
 * doubles as the phase: while it is set the loop polls the fade, and once it is null the standing
 * wait and then ATTACK take their turn. The sprite only draws, from the record globals in endless
 * mode, and the loop kills it when the closing fade yields the next scene.
 */
#include "scene/gameover_screen.h"

#include <string>

#include "input/input.h"
#include "platform/platform.h"
#include "scene/scene_code.h"
#include "scene/screen_drawing.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/transition.h"

namespace {

const char* const GAMEOVER_JINGLE = "snd\\jingle-090129-sleap01-mp3.mp3";
constexpr int JINGLE_LEAD_MS = 750;
// The picture stands this long before ATTACK is listened to.
constexpr int STAND_MS = 6000;

}  // namespace

GameoverScreen::GameoverScreen() : Sprite(PRIORITY_MENU) {}

int GameoverScreen::Update() {
  const int picture = SheetImage(SHEET_GAMEOVER);
  if (!endlessMode) return platform::DrawImage(188, 223, picture, true);
  platform::DrawImage(188, 103, picture, true);
  screen::DrawCentred("HIGH RECORD", 198);
  screen::DrawCentred(std::to_string(highRecord), 238);
  screen::DrawCentred("YOUR RECORD", 288);
  screen::DrawCentred(std::to_string(lastRecord), 328);
  return 0;
}

int GameoverScene(Input& input) {
  Transition* fade = new Transition(true);
  GameoverScreen* gameover = new GameoverScreen();
  platform::PlayMusic(GAMEOVER_JINGLE, platform::PLAY_BACK);
  platform::WaitMs(JINGLE_LEAD_MS);
  bool waited = false;
  for (;;) {
    // Leaving with 1 ends the program; the sprites go with it.
    if (!screen::WindowOpen()) return SCENE_QUIT;
    input.Update();
    if (!fade) {
      // Runs once and blocks the loop, so nothing is redrawn meanwhile; the test below still uses
      // the input read before it.
      if (!waited) {
        platform::WaitMs(STAND_MS);
        waited = true;
      }
      if (input.held[0][Input::ATTACK] == 1) fade = new Transition(false, SCENE_TITLE);
    } else if (int next = TakeFinishedFade(fade)) {
      gameover->Kill();
      return next;
    }
    RunSpritesAndFlip();
  }
}
