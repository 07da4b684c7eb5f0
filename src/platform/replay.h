// Replay files: the device input of a run, one message pump at a time.
//
// Text, line-oriented, version 1:
//
//   kavun-replay 1          header, always the first line
//   seed 42                 optional: seeds the random generators
//   pads 1                  optional: pads connected (default 0)
//   keys 4096 200 208 203 205 44 45 57 0 0 0 0 0 0 0
//                           optional: the key bindings the run was recorded
//                           with (ReplayBindings); without it, the default
//                           keys
//   # a comment             blank lines and lines starting with # are skipped
//   60                      60 pumps with nothing held
//   10 RIGHT                10 pumps holding the right arrow
//   30 RIGHT X pad=0x10     ... with X, and pad 1's button word 0x10
//
// After the header each line is a count of message pumps followed by the
// state held during them. Key tokens are the key names A-Z, 0-9, UP, DOWN,
// LEFT, RIGHT, SPACE, ENTER, ESC, or a decimal scan code 0-255. Pad 1 takes
// `pad=N` (its button word, decimal or 0x hex), `rx=N` and `ry=N` (its right
// stick, -1000..1000) and `pov=N` (its first hat in hundredths of a degree,
// -1 centred). Every frame loop and every blocking wait of the game pumps
// once per iteration, so the same file always gives the same run; when the
// steps run out the run ends as if the window had been closed.
//
// A replay is at most MAX_BYTES long and a line at most MAX_LINE characters
// (a recording writes lines of a few dozen): anything longer is refused, so
// a wrong file (/dev/zero) cannot eat the memory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_state.h"

namespace platform {

// The key bindings of a recorded run, as the input layer keeps them: the
// device (4096 the keyboard, 1-16 a pad), then a code and a kind for each of
// the seven logical buttons in their order. Playback uses them whatever the
// player's own bindings are, so that the same presses drive the same
// buttons.
struct ReplayBindings {
  static constexpr int BUTTONS = 7;
  int32_t device = 0;
  std::array<int32_t, BUTTONS> codes{};
  std::array<uint8_t, BUTTONS> kinds{};
};
// The header line of bindings ("keys DEVICE CODE... KIND..."), with its line end.
std::string ReplayBindingsLine(const ReplayBindings& bindings);

class Replay {
 public:
  struct Step {
    int64_t count;
    DeviceState state;
  };

  static constexpr size_t MAX_BYTES = 16 << 20;
  static constexpr size_t MAX_LINE = 4096;

  // Parses a replay; on failure returns nothing and sets error to a message
  // naming the line.
  static std::optional<Replay> Parse(const std::string& text, std::string& error);
  static std::optional<Replay> Load(const std::string& path, std::string& error);

  std::optional<uint32_t> seed;
  int pads = 0;
  std::optional<ReplayBindings> bindings;
  std::vector<Step> steps;

  // Moves to the next pump; false once the steps are used up.
  bool Advance();
  const DeviceState& Current() const { return current_; }

 private:
  size_t index_ = 0;
  int64_t usedInStep_ = 0;
  DeviceState current_;
};

// The token a replay uses for a scan code (a key name where it has one).
std::string ReplayKeyToken(int scanCode);
// The scan code of a token, or -1.
int ReplayKeyFromToken(const std::string& token);
// One step line without the count, e.g. "RIGHT X pad=0x10".
std::string ReplayStateTokens(const DeviceState& state);

}  // namespace platform
