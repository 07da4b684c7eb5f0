// Key bindings: which key or pad bit drives each of the seven logical
// buttons, their names as the options screen shows them, and config.dat.
//
// config.dat: binary, little-endian, no header; per player slot (the game
// has one):
//   offset  size  field
//        0     4  device: 4096 keyboard, 1-16 pad number, -1 none (int32)
//        4    28  codes[0..6] in Button order (int32 each): a scan code for
//                 the keyboard; for a pad a single bit of its button word
//                 (kind 0) or of its direction word (kind 1)
//       32     7  kinds[0..6], one byte each: 0 button word, 1 direction
//                 word (any other value reads as the button word)
// 39 bytes per slot. A file of any other length is refused as a whole; the
// values of a file of the right length are taken as stored, except a code
// that names no key or pad button, which start-up sets back to its default
// (RepairKeyConfig); Input treats an absent pad as "use the default keys".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The seven logical buttons (Input::Button: UP, DOWN, LEFT, RIGHT, ATTACK,
// JUMP, PAUSE) index the codes and the held counts in this order.
constexpr int BUTTON_COUNT = 7;

// The device code of the keyboard; pads are 1-16, -1 is "no device".
constexpr int KEYBOARD_DEVICE = 4096;
constexpr int NO_DEVICE = -1;

// What a pad code is a bit of.
enum PadWord { PAD_BUTTON_WORD = 0, PAD_DIRECTION_WORD = 1 };

struct KeyConfig {
  int32_t device = KEYBOARD_DEVICE;
  std::array<int32_t, BUTTON_COUNT> codes{};
  std::array<uint8_t, BUTTON_COUNT> kinds{};

  bool operator==(const KeyConfig& o) const { return device == o.device && codes == o.codes && kinds == o.kinds; }
};

constexpr int KEY_CONFIG_BYTES = 39;
const char* const KEY_CONFIG_FILE = "config.dat";

// The scan code that drives button b whatever the configuration says while
// no keyboard binding is in use (arrows, Z, X, Space).
int DefaultKey(int button);
// Keyboard defaults (pad false), or pad 1 with its default bits (pad true).
KeyConfig DefaultKeyConfig(bool pad);

// Gives every button whose code names no key (keyboard: a scan code outside
// 1-255) or no pad bit (a pad: not a single bit) its default for the
// device, so that a damaged file of the right length cannot leave a button
// (ATTACK, the menus' confirm) unreachable. A device that is neither the
// keyboard nor a pad number is left as it is: Input falls back to the
// default keys for it. The number of buttons set back.
int RepairKeyConfig(KeyConfig& config);

// The bytes of config.dat for these slots, and back. Decode is false (and
// leaves out untouched) unless bytes is exactly one record per slot.
std::string EncodeKeyConfigs(const std::vector<KeyConfig>& configs);
bool DecodeKeyConfigs(const std::string& bytes, std::vector<KeyConfig>& out);

// Writes the first playerCount configs to path. 0, or -1 when it cannot be
// written (the old file is then left as it was).
int SaveKeyConfig(int playerCount, const KeyConfig* configs, const std::string& path = KEY_CONFIG_FILE);

// Names shown by the options screen; the empty text for anything unnamed.
std::string KeyName(int scanCode);
std::string PadCodeName(int code);
std::string DeviceName(int device);
