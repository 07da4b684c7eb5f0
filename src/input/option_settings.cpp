#include "input/option_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/atomic_file.h"
#include "shell/game_state.h"

double appliedWindowScale = 1.0;

namespace {

constexpr std::streamsize MAX_SETTINGS_BYTES = 4096;

}  // namespace

void ParseSettings(const std::string& text, double& windowScale, int& credits) {
  std::istringstream in(text);
  double scale = 1.0;
  if (!(in >> scale) || !std::isfinite(scale)) {
    windowScale = 1.0;
    return;
  }
  windowScale = scale <= 0 ? 0.0 : std::min(scale, MAX_WINDOW_SCALE);
  int value = 0;
  if (in >> value && value >= MIN_CREDITS && value <= MAX_CREDITS) credits = value;
}

std::string FormatSettings(double windowScale, int credits) {
  std::ostringstream out;
  out << windowScale << "\n" << credits << "\n";
  return out.str();
}

void LoadSettings(OptionSettings& settings, Input& input, const std::string& path) {
  settings.keyConfig = input.keyConfigs[0];
  settings.previousDevice = settings.keyConfig.device;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    settings.windowScale = 1.0;
    return;
  }
  // Two short numbers: a damaged, huge file is not read whole.
  std::string text(MAX_SETTINGS_BYTES, '\0');
  in.read(&text[0], MAX_SETTINGS_BYTES);
  text.resize(static_cast<size_t>(in.gcount()));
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
    if (scale < 0) scale = MAX_WINDOW_SCALE;
    if (scale > MAX_WINDOW_SCALE) scale = 0;
    if (scale == 0 || fits(scale)) return scale;
  }
}

void SetDevice(OptionSettings& settings, int device) {
  settings.previousDevice = settings.keyConfig.device;
  settings.keyConfig.device = device;
  if (device != settings.previousDevice) {
    KeyConfig defaults = DefaultKeyConfig(device != KEYBOARD_DEVICE);
    settings.keyConfig.codes = defaults.codes;
    settings.keyConfig.kinds = defaults.kinds;
  }
}

void ResetBindings(OptionSettings& settings, bool pad) { settings.keyConfig = DefaultKeyConfig(pad); }
