// The options screen (scene 4): window size or full screen, credits, the
// input device and the binding of each logical button. It edits a copy of
// the settings; only EXIT applies it (bindings, window, catalogue reload)
// and writes config.dat and config.ini. Escape or closing the window leaves
// without applying or writing anything (a credits change stays in memory).
//
// Rows (cursor 0-12): WINDOW SIZE, CREDIT, SET KEYS ALL, DEVICE, UP, DOWN,
// LEFT, RIGHT, ATTACK, JUMP, PAUSE, DEFAULT, EXIT. LEFT and RIGHT change the
// value of the first two rows; ATTACK confirms. Capturing a binding blocks:
// nothing is drawn while it waits for the keys to be released and for a
// press on the configured device. Escape cancels a capture (still held on
// the next frame, it leaves the screen as usual), so a configured pad that is
// not plugged in cannot trap the player in a wait.
//
// PAUSE opens a second page, MORE OPTIONS, with the players' own settings
// (kavun.ini): MUSIC VOLUME and EFFECTS VOLUME (0-100 in steps of 10),
// INTEGER SCALING and REDUCE FLASHING (ON or OFF), and BACK. Its cursor
// and changes sound as on the first page; LEFT and RIGHT change a value,
// ATTACK on a switch turns it, ATTACK on BACK or PAUSE goes back. Like
// everything else here, its choices are applied and saved only by EXIT.
#pragma once

#include <array>

#include "input/input.h"
#include "input/option_settings.h"
#include "shell/sprite.h"

class OptionScreen : public Sprite {
 public:
  enum Page { PAGE_MAIN = 0, PAGE_MORE = 1 };
  static constexpr int MORE_MUSIC = 0, MORE_EFFECTS = 1, MORE_INTEGER_SCALING = 2, MORE_REDUCE_FLASHING = 3,
                       MORE_BACK = 4, MORE_ROW_COUNT = 5;
  static constexpr int ROW_WINDOW_SIZE = 0, ROW_CREDIT = 1, ROW_SET_KEYS_ALL = 2, ROW_DEVICE = 3, ROW_FIRST_BUTTON = 4,
                       ROW_DEFAULT = 11, ROW_EXIT = 12, ROW_COUNT = 13;

  // Starts from the input's bindings and the scale saved in config.ini.
  explicit OptionScreen(Input& input);
  ~OptionScreen() override;

  // Draws the background, the rows, their values and the cursor.
  int Update() override;

  int cursor = 0;
  int page = PAGE_MAIN;
  int moreCursor = 0;  // the row of the MORE OPTIONS page
  std::array<int, BUTTON_COUNT> capturing{};  // 1 while a button row waits for its new binding
  Input& input;
  OptionSettings settings;
};

// Binds button b to code (a bit of the pad word `kind` for a pad). A button
// already bound to that code takes b's old binding, so no code is bound twice.
void AssignCode(OptionScreen& screen, int b, int code, int kind = PAD_BUTTON_WORD);

// What the value column shows for the window scale ("FULL", "1.5").
std::string WindowScaleText(double windowScale);

// The options scene; returns 2 (the title) in every case.
int OptionsScene(Input& input);

// The options screen on show, or null (the trace reads it).
extern const OptionScreen* shownOptionScreen;
