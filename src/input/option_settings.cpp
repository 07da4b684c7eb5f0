/*
 * Carries the options from disk to an editable copy, then to the running game and back to disk.
 * Loading fills the copy from the Input and the settings file, and the device and scale helpers
 * change it. ApplySettings must run before SaveSettings, because the bindings written are those
 * held by the Input, not those in the copy. Credits bypass the copy: they live in the shared
 * creditsSetting, which loading changes at once.
 */
#include "input/option_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/data_file.h"
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/atomic_file.h"
#include "shell/game_state.h"

double appliedWindowScale = 1.0;

namespace {

// Moves at past a run of digits and returns its length, 0 at the end of the text.
size_t Digits(const std::string& text, size_t& at) {
  const size_t from = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at - from;
}

// A whole word holding a decimal number (sign, digits, point, exponent):
// "0x10", "inf" or "1,5" are not numbers of this file, and read as damaged.
bool ReadDecimal(std::istream& in, double& value) {
  std::string word;
  if (!(in >> word)) return false;
  size_t at = word[0] == '+' || word[0] == '-' ? 1 : 0;
  size_t digits = Digits(word, at);
  // Digits on either side of the point count together, so "5." and ".5" pass while "." alone has
  // none and fails.
  if (at < word.size() && word[at] == '.') digits += Digits(word, ++at);
  if (digits == 0) return false;
  if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
    ++at;
    if (at < word.size() && (word[at] == '+' || word[at] == '-')) ++at;
    if (Digits(word, at) == 0) return false;
  }
  if (at != word.size()) return false;
  value = std::strtod(word.c_str(), nullptr);
  // A well-formed word can still overflow: "1e999" becomes infinity and is refused here.
  return std::isfinite(value);
}

}  // namespace

void ParseSettings(const std::string& text, double& windowScale, int& credits) {
  std::istringstream in(text);
  double scale = 1.0;
  if (!ReadDecimal(in, scale)) {
    // The credits are not looked at after a bad first word: "abc 3" leaves them unchanged.
    windowScale = 1.0;
    return;
  }
  windowScale = scale <= 0 ? 0.0 : std::min(scale, MAX_WINDOW_SCALE);
  // A fraction counts as its whole part, as the number's digits read.
  double value = 0;
  // The range is tested before the cast, since converting a double too large for an int is
  // undefined. "4.9" gives 4; "0.9" truncates to 0 and is refused.
  if (ReadDecimal(in, value) && std::trunc(value) >= MIN_CREDITS && std::trunc(value) <= MAX_CREDITS)
    credits = static_cast<int>(value);
}

std::string FormatSettings(double windowScale, int credits) {
  std::ostringstream out;
  out << windowScale << "\n" << credits << "\n";
  return out.str();
}

void LoadSettings(OptionSettings& settings, Input& input, const std::string& path) {
  settings.keyConfig = input.keyConfigs[0];
  settings.previousDevice = settings.keyConfig.device;
  // Two short numbers: a file far larger than that is damaged and not read.
  std::string text;
  if (!platform::ReadDataFile(path, platform::FILE_SETTINGS, text)) {
    settings.windowScale = 1.0;
    return;
  }
  ParseSettings(text, settings.windowScale, creditsSetting);
}

void ApplySettings(OptionSettings& settings) {
  settings.input.SetKeyConfig({settings.keyConfig});
  if (settings.windowScale <= 0) {
    platform::SetWindowed(false);
    appliedWindowScale = 0;
  } else {
    platform::SetWindowed(true);
    platform::SetWindowScale(settings.windowScale);
    appliedWindowScale = settings.windowScale;
  }
  ApplyPlayerSettings(settings.player);
  LoadCatalogue();
}

int SaveSettings(OptionSettings& settings, const std::string& path, const std::string& keyPath,
                 const std::string& playerPath) {
  // Each result is stored before they are combined, so one failed write does not skip the others.
  const bool keysSaved = SaveKeyConfig(settings.input.playerCount, settings.input.keyConfigs.data(), keyPath) == 0;
  const bool settingsSaved = WriteFileAtomically(path, FormatSettings(settings.windowScale, creditsSetting));
  const bool playerSaved = SavePlayerSettings(settings.player, playerPath);
  return keysSaved && settingsSaved && playerSaved ? 0 : 1;
}

double StepWindowScale(double scale, int step, const std::function<bool(double)>& fits) {
  // Through FULL (0) at both ends: ... 2.0, 2.5, FULL, 0.5 ... Full screen
  // always fits, so the walk ends.
  for (;;) {
    scale += platform::MIN_WINDOW_SCALE * step;
    // With half steps, LEFT from 0 gives -0.5 and wraps to 2.5; RIGHT from 2.5 gives 3.0 and
    // becomes 0. Halves are exact in a double, so the comparison with 0 is reliable.
    if (scale < 0) scale = MAX_WINDOW_SCALE;
    if (scale > MAX_WINDOW_SCALE) scale = 0;
    if (scale == 0 || fits(scale)) return scale;
  }
}

void SetDevice(OptionSettings& settings, int device) {
  settings.previousDevice = settings.keyConfig.device;
  settings.keyConfig.device = device;
  // Choosing the current device again keeps its bindings. NO_DEVICE counts as a change, so passing
  // through it first brings the defaults back even for the same device.
  if (device != settings.previousDevice) {
    KeyConfig defaults = DefaultKeyConfig(device != KEYBOARD_DEVICE);
    settings.keyConfig.codes = defaults.codes;
    settings.keyConfig.kinds = defaults.kinds;
  }
}

// This replaces the device too, with pad 1 for any pad, so a caller wanting another pad must call
// SetDevice afterwards.
void ResetBindings(OptionSettings& settings, bool pad) { settings.keyConfig = DefaultKeyConfig(pad); }
