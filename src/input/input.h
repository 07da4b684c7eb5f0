// The keyboard and up to 16 pads turned into the seven logical buttons.
//
// Every scene calls Update once at the top of each frame and then reads
// held[0][b]: 1 on the frame the button went down, 2, 3, ... while it stays
// down, 0 while it is up. A menu that acts on a count of exactly 1 fires once
// per press.
//
// Each pad gives two words per frame:
//   button word     the platform's pad bits: 1 down, 2 left, 4 right, 8 up,
//                   button k + 1 at bit 4 + k
//   direction word  built here: bits 0-3 from the right stick (1 down,
//                   2 left, 4 right, 8 up), then four bits per hat j = 0..6 at
//                   bit 4 + 4j: down, left, right, up. The hat ranges overlap
//                   so a diagonal sets two bits.
// A binding names one bit of one of the two words (KeyConfig::kinds). With a
// pad configured the default keys (arrows, Z, X, Space) keep working, and a
// configured pad that is not plugged in falls back to them. With the
// keyboard configured, the first pad plays too with its default buttons, so
// a pad plugged in at any time plays at once. Pads are counted afresh every
// frame: plugged in or out while the game runs, they are seen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "input/key_config.h"

constexpr int MAX_PADS = 16;
constexpr int HAT_COUNT = 7;

struct PadState {
  int buttons = 0;     // button word
  int directions = 0;  // direction word
  int stickX = 0;      // right stick, -1000..1000
  int stickY = 0;
  std::array<int, HAT_COUNT> hats{};  // hundredths of a degree, -1 centred or absent
};

class Input {
 public:
  // Scoped by Input: the map's chip types have an UP, DOWN and JUMP too.
  enum Button { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, ATTACK = 4, JUMP = 5, PAUSE = 6 };

  // The bindings are the keyboard defaults until LoadKeyConfig or SetKeyConfig.
  Input();
  virtual ~Input() = default;

  // Reads the devices and advances the held counts. Returns 0.
  virtual int Update();

  // One config per player slot; copies device, codes and kinds.
  void SetKeyConfig(const std::vector<KeyConfig>& configs);

  const int playerCount = 1;
  const int directionCount = 4;  // UP, DOWN, LEFT, RIGHT
  const int actionCount = 3;     // ATTACK, JUMP, PAUSE

  // The device active on this frame: 0 none, KEYBOARD_DEVICE, or the
  // highest-numbered pad with a bit set (pads win over the keyboard).
  int lastDevice = 0;
  // The highest scan code held, or for a pad the single bit set in its
  // button word (else in its direction word); 0 when several bits are set.
  int lastCode = 0;
  // For a pad: which word lastCode is a bit of (PadWord), so a binding
  // captured from a stick or hat keeps meaning that stick or hat.
  int lastKind = PAD_BUTTON_WORD;

  std::vector<KeyConfig> keyConfigs;
  std::vector<std::array<int, BUTTON_COUNT>> held;
  int padCount = 0;  // pads plugged in on this frame
  // The pad this frame's bindings play with (the configured one, or the
  // first beside the keyboard) was unplugged since the last frame.
  bool padLost = false;
  std::array<PadState, MAX_PADS> pads{};
  std::array<uint8_t, 256> keyHold{};  // frames each scan code has been held, up to 255

 private:
  bool IsDown(const KeyConfig& config, int button) const;
  bool KeyHeld(int scanCode) const;
};

// The direction word of a pad from its right stick and hat angles.
int DirectionWord(int stickX, int stickY, const std::array<int, HAT_COUNT>& hats);

// Reads path (config.dat) into input.keyConfigs: 0 done, 1 the file has the
// wrong length (nothing is read), 2 it cannot be opened.
int LoadKeyConfig(Input& input, const std::string& path = KEY_CONFIG_FILE);
