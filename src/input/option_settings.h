// The settings the options screen edits: window scale, credits and the key
// bindings, with config.ini, the text file that keeps the first two.
//
// config.ini: two lines, each ended by a newline:
//   line 1  window scale as a decimal number: 0 full screen, else 0.5-2.5
//           ("1", "0.5", "2.5", "0")
//   line 2  credits a new game starts with, a decimal integer 1-4
// Reading takes the first two whitespace-separated numbers. A first value
// that is not a number gives scale 1.0; a scale of 0 or less means full
// screen and one above 2.5 is taken as 2.5 (larger windows would not fit a
// screen); credits outside 1-4 or missing leave the setting as it was.
#pragma once

#include <functional>
#include <string>

#include "input/input.h"
#include "input/player_settings.h"

const char* const SETTINGS_FILE = "config.ini";
constexpr double MAX_WINDOW_SCALE = 2.5;
constexpr int MIN_CREDITS = 1, MAX_CREDITS = 4;

struct OptionSettings {
  explicit OptionSettings(Input& input) : input(input) {}

  double windowScale = 1.0;  // 0: full screen
  KeyConfig keyConfig;
  int previousDevice = 0;  // the device before the last device change
  PlayerSettings player;   // volumes, scaling, flashing (kavun.ini)
  Input& input;
};

// The window scale last applied (0 full screen), for the trace.
extern double appliedWindowScale;

// Copies the input's bindings and reads the scale and credits from path.
void LoadSettings(OptionSettings& settings, Input& input, const std::string& path = SETTINGS_FILE);
// Reads the text of a config.ini: the scale (1.0 unless the text starts
// with a number) and the credits (unchanged unless a valid second number
// follows).
void ParseSettings(const std::string& text, double& windowScale, int& credits);
std::string FormatSettings(double windowScale, int credits);
// Binds the keys, switches the window (full screen at 0 or less), applies
// the players' settings and reloads the catalogue, since the pictures
// belong to the old mode.
void ApplySettings(OptionSettings& settings);
// Writes the input's bindings to config.dat, the scale and credits to
// config.ini and the players' settings to kavun.ini. 1 when any cannot be
// written, else 0.
int SaveSettings(OptionSettings& settings, const std::string& path = SETTINGS_FILE,
                 const std::string& keyPath = KEY_CONFIG_FILE, const std::string& playerPath = PLAYER_SETTINGS_FILE);
// The window scale LEFT (step -1) or RIGHT (+1) gives from scale: half
// steps from 0.5 to 2.5 and FULL (0) between the two ends, skipping the
// sizes that do not fit the display (fits).
double StepWindowScale(double scale, int step, const std::function<bool(double)>& fits);
// A new device gets the default bindings of its kind (keys or pad bits).
void SetDevice(OptionSettings& settings, int device);
// The default bindings with their device: the keyboard, or pad 1.
void ResetBindings(OptionSettings& settings, bool pad);
