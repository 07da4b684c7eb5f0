/*
 * Turns raw key and pad readings into held counts for each logical button. Update reads the
 * devices first, then works out the last active device and code, and finally asks IsDown about
 * each binding. That order matters, because IsDown looks at the stored key counts and pad words,
 * not at the devices. LoadKeyConfig replaces the bindings after the whole file has been decoded.
 */
#include "input/input.h"

#include <fstream>
#include <iterator>

#include "platform/data_file.h"
#include "platform/platform.h"

namespace {

// Clearing the lowest set bit leaves zero for a single bit: 8 & 7 is 0, while 6 & 5 is 4.
bool SingleBit(int word) { return word != 0 && (word & (word - 1)) == 0; }

bool Within(int a, int low, int high) { return a >= low && a <= high; }

}  // namespace

int DirectionWord(int stickX, int stickY, const std::array<int, HAT_COUNT>& hats) {
  int word = 0;
  if (stickY > 0) word |= 1;
  if (stickX < 0) word |= 2;
  if (stickX > 0) word |= 4;
  if (stickY < 0) word |= 8;
  for (int j = 0; j < HAT_COUNT; ++j) {
    int a = hats[j];
    if (a < 0) continue;  // centred or absent
    int base = 4 + 4 * j;
    // Each range is 13500 wide around its direction, so neighbours overlap: hat 0 at 4500 sets
    // right (64) and up (128), giving 192.
    if (Within(a, 11250, 24750)) word |= 1 << base;
    if (Within(a, 20250, 33750)) word |= 1 << (base + 1);
    if (Within(a, 2250, 15750)) word |= 1 << (base + 2);
    // Up lies on both sides of zero and needs two ranges.
    if (Within(a, 0, 6750) || Within(a, 29250, 36000)) word |= 1 << (base + 3);
  }
  return word;
}

namespace {

int PlatformPadCount() {
  const int pads = platform::GetPadCount();
  // The count is used to index pads, so it is held between 0 and MAX_PADS.
  return pads < 0 ? 0 : (pads > MAX_PADS ? MAX_PADS : pads);
}

// The pad a binding set plays with: its own, or beside the keyboard pad 1.
int PlayingPad(const KeyConfig& config) { return config.device == KEYBOARD_DEVICE ? 1 : config.device; }

}  // namespace

Input::Input() : keyConfigs(1, DefaultKeyConfig(false)), held(1) {
  for (auto& counts : held) counts.fill(0);
  padCount = PlatformPadCount();
}

void Input::SetKeyConfig(const std::vector<KeyConfig>& configs) {
  // Slots without a matching config keep their bindings, and surplus configs are ignored.
  for (size_t p = 0; p < keyConfigs.size() && p < configs.size(); ++p) keyConfigs[p] = configs[p];
}

bool Input::KeyHeld(int scanCode) const {
  // A stored code outside the scan-code range is unbound, never an index.
  return scanCode >= 0 && scanCode < static_cast<int>(keyHold.size()) && keyHold[static_cast<size_t>(scanCode)] >= 1;
}

bool Input::IsDown(const KeyConfig& config, int button) const {
  if (config.device == KEYBOARD_DEVICE) {
    if (KeyHeld(config.codes[button])) return true;
    // The first pad beside the keyboard, with the pad's default buttons.
    return padCount >= 1 && (pads[0].buttons & DefaultKeyConfig(true).codes[button]) != 0;
  }
  bool defaultKey = KeyHeld(DefaultKey(button));
  // A pad number beyond those plugged in leaves the default key alone to decide, and keeps the
  // index below in range.
  if (config.device < 1 || config.device > padCount) return defaultKey;
  const PadState& pad = pads[static_cast<size_t>(config.device - 1)];
  int word = config.kinds[button] == PAD_DIRECTION_WORD ? pad.directions : pad.buttons;
  return (config.codes[button] & word) != 0 || defaultKey;
}

int Input::Update() {
  lastDevice = 0;
  lastCode = 0;
  lastKind = PAD_BUTTON_WORD;
  padCount = PlatformPadCount();
  const uint32_t removed = platform::RemovedPads();
  const int playing = PlayingPad(keyConfigs[0]);
  // Pad n is bit n - 1 of the word; the range test comes first so that the shift stays valid.
  padLost = playing >= 1 && playing <= MAX_PADS && (removed & (1u << (playing - 1))) != 0;

  uint8_t keys[256];
  // If the read fails, the earlier hold counts stay as they were.
  if (platform::GetKeyState(keys) == 0) {
    for (int code = 0; code < 256; ++code) {
      uint8_t& hold = keyHold[static_cast<size_t>(code)];
      if (keys[code]) {
        // Stopping at 255 keeps the byte from wrapping to 0, which would read as a release.
        if (hold < 255) ++hold;
        lastDevice = KEYBOARD_DEVICE;
        lastCode = code;
      } else {
        hold = 0;
      }
    }
  }

  for (int n = 1; n <= padCount; ++n) {
    PadState& pad = pads[static_cast<size_t>(n - 1)];
    pad.buttons = platform::GetPadButtons(n);
    if (platform::GetRightStick(n, &pad.stickX, &pad.stickY) != 0) break;
    for (int j = 0; j < HAT_COUNT; ++j) pad.hats[static_cast<size_t>(j)] = platform::GetPovAngle(n, j);
    pad.directions = DirectionWord(pad.stickX, pad.stickY, pad.hats);
    // Pads are visited in rising order after the keyboard, so a later one overwrites an earlier
    // choice.
    if (pad.buttons != 0 || pad.directions != 0) lastDevice = n;
  }

  if (lastDevice >= 1 && lastDevice <= padCount) {
    const PadState& pad = pads[static_cast<size_t>(lastDevice - 1)];
    if (pad.buttons != 0) {
      // Several bits at once give 0, as a binding can name just one.
      lastCode = SingleBit(pad.buttons) ? pad.buttons : 0;
    } else {
      lastCode = SingleBit(pad.directions) ? pad.directions : 0;
      lastKind = PAD_DIRECTION_WORD;
    }
  }

  for (size_t p = 0; p < keyConfigs.size(); ++p)
    for (int b = 0; b < BUTTON_COUNT; ++b) {
      int& count = held[p][static_cast<size_t>(b)];
      // A button held for three frames counts 1, 2, 3 and falls to 0 on release, whichever device
      // holds it.
      count = IsDown(keyConfigs[p], b) ? count + 1 : 0;
    }
  return 0;
}

int LoadKeyConfig(Input& input, const std::string& path) {
  // Not a regular file, or far too large for one: as a file that cannot be opened.
  std::string bytes;
  if (!platform::ReadDataFile(path, platform::FILE_SETTINGS, bytes)) return 2;
  if (bytes.size() != static_cast<size_t>(KEY_CONFIG_BYTES) * static_cast<size_t>(input.playerCount)) return 1;
  // Decoding into a separate list means a failure leaves the current bindings untouched.
  std::vector<KeyConfig> configs(static_cast<size_t>(input.playerCount));
  if (!DecodeKeyConfigs(bytes, configs)) return 1;
  input.SetKeyConfig(configs);
  return 0;
}
