#include "scene/continue_prompt.h"

#include <cmath>
#include <string>

#include "platform/platform.h"
#include "scene/screen_drawing.h"
#include "scene/shown_screen.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

const char* const PROMPT_MUSIC = "bgm\\yasashii04-070324-rengajikinomachinami-mp3.mp3";
const char* const YES_JINGLE = "snd\\jingle-100125-logo02-mp3.mp3";

// Bits of the combined keyboard-and-pad word.
constexpr int PAD_LEFT = 2;
constexpr int PAD_RIGHT = 4;
constexpr int PAD_BUTTON_1 = 16;

constexpr int ICON_CENTRE_X = 320;
constexpr int ICON_CENTRE_Y = 324;
constexpr int ICON_SIZE = 32;
constexpr int WAIT_ICON_PERIOD = 30;  // frames per picture of the waiting icon
constexpr int HOPS = 3;
constexpr float HOP_SPEED = -4.0f;
constexpr float HOP_GRAVITY = 0.25f;
constexpr int HOP_REST_MS = 500;
constexpr int FADE_FRAMES = 25;
constexpr int FULL_VOLUME = 255;

int WaitingIcon(int picture) { return SheetCellAt(SHEET_ITEM, picture == 0 ? 192 : 224, 288, ICON_SIZE, ICON_SIZE); }

// The texts of the prompt with `choice` selected, without the icon.
void DrawPrompt(int choice) {
  platform::ClearScreen();
  screen::DrawCentred("CONTINUE?", 144);
  ChoiceRow row = ContinueChoiceRow(choice);
  DrawTextSized(row.yes, 200, screen::TEXT_SIZE, row.yesX);
  DrawTextSized(row.no, 200, screen::TEXT_SIZE, row.noX);
  screen::DrawCentred("CREDIT " + std::to_string(credits), 256);
}

void DrawIcon(int image, int offsetY = 0) {
  platform::DrawImage(ICON_CENTRE_X - ICON_SIZE / 2, ICON_CENTRE_Y - ICON_SIZE / 2 + offsetY, image, true);
}

// Left and right toggle on the pump they go down; a direction already down
// when the prompt opened has to be let go first.
class DirectionEdge {
 public:
  // Reads this pump's state; true when a direction has just gone down.
  bool Pressed(int buttons) {
    int directions = buttons & (PAD_LEFT | PAD_RIGHT);
    bool pressed = (directions & ~previous_) != 0;
    previous_ = directions;
    return pressed;
  }

 private:
  int previous_ = PAD_LEFT | PAD_RIGHT;
};

// The music the prompt plays and lets go of, whichever way it ends.
class PromptMusic {
 public:
  PromptMusic() : handle_(platform::LoadSound(PROMPT_MUSIC)) { platform::PlaySound(handle_, platform::PLAY_LOOP, true); }
  PromptMusic(const PromptMusic&) = delete;
  PromptMusic& operator=(const PromptMusic&) = delete;
  ~PromptMusic() {
    platform::StopSound(handle_);
    platform::SetSoundVolume(FULL_VOLUME, handle_);
    platform::DeleteSound(handle_);
  }
  void Stop() { platform::StopSound(handle_); }
  void SetVolume(int volume) { platform::SetSoundVolume(volume, handle_); }

 private:
  int handle_;
};

}  // namespace

ChoiceRow ContinueChoiceRow(int choice) {
  if (choice == CHOICE_YES) return {">YES", 212 - 12 * 4, "NO", 416 - 12 * 2};
  return {"YES", 224 - 12 * 3, ">NO", 404 - 12 * 3};
}

bool AskContinue() {
  ShownScreen shown(SCREEN_CONTINUE);
  shownChoice = CHOICE_YES;
  PromptMusic music;
  DirectionEdge edge;
  int choice = CHOICE_YES;
  int frames = 0;  // every drawn frame, for the waiting icon's blink
  bool open = true;

  for (int f = screen::FADE_FIRST; f <= screen::FADE_LAST; ++f) {
    if (!(open = screen::WindowOpen())) break;
    edge.Pressed(platform::GetPadButtonsWithKeyboard());
    screen::SetFadeOpacity(f);
    DrawPrompt(choice);
    DrawIcon(WaitingIcon((frames / WAIT_ICON_PERIOD) % 2));
    screen::SetFullOpacity();
    platform::Flip();
    ++frames;
  }

  bool chosen = false;
  while (open) {
    if (!(open = screen::WindowOpen())) break;
    int buttons = platform::GetPadButtonsWithKeyboard();
    if (buttons & PAD_BUTTON_1) {
      chosen = true;
      break;
    }
    if (edge.Pressed(buttons)) choice = choice == CHOICE_YES ? CHOICE_NO : CHOICE_YES;
    shownChoice = choice;
    DrawPrompt(choice);
    DrawIcon(WaitingIcon((frames / WAIT_ICON_PERIOD) % 2));
    platform::Flip();
    ++frames;
  }
  // Leaving the game is not a choice: nothing is spent.
  if (!chosen) {
    shownChoice = -1;
    return false;
  }

  if (choice == CHOICE_YES) {
    --credits;
    music.Stop();
    platform::PlayMusic(YES_JINGLE, platform::PLAY_BACK);
    // The extra-life icon hops three times.
    float offset = 0.0f, speed = HOP_SPEED;
    for (int hops = 0; hops < HOPS;) {
      if (!(open = screen::WindowOpen())) break;
      offset += speed;
      speed += HOP_GRAVITY;
      DrawPrompt(choice);
      DrawIcon(screen::ExtraLifeIcon(), static_cast<int>(std::trunc(offset)));
      platform::Flip();
      if (offset >= 0.0f) {
        platform::WaitMs(HOP_REST_MS);
        speed = HOP_SPEED;
        ++hops;
      }
    }
  }

  for (int i = 0; i < FADE_FRAMES && open; ++i) {
    if (choice == CHOICE_NO) music.SetVolume((FULL_VOLUME * FADE_FRAMES - FULL_VOLUME * i) / FADE_FRAMES);
    if (!(open = screen::WindowOpen())) break;
    screen::SetFadeOpacity(screen::FADE_LAST - i);
    DrawPrompt(choice);
    DrawIcon(choice == CHOICE_NO ? WaitingIcon(0) : screen::ExtraLifeIcon());
    screen::SetFullOpacity();
    platform::Flip();
  }
  shownChoice = -1;
  if (open) {
    platform::ClearScreen();
    platform::Flip();
  }
  return choice == CHOICE_YES;
}
