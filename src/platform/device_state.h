// What the input devices hold during one message pump.
#pragma once

#include <bitset>
#include <cstdint>

namespace platform {

struct DeviceState {
  std::bitset<256> keys;  // by scan code
  uint32_t pad = 0;       // pad 1's button word
  int stickX = 0;         // pad 1's right stick, -1000..1000
  int stickY = 0;
  int pov = -1;           // pad 1's first hat, hundredths of a degree, -1 centred

  bool operator==(const DeviceState& o) const {
    return keys == o.keys && pad == o.pad && stickX == o.stickX && stickY == o.stickY && pov == o.pov;
  }
  bool operator!=(const DeviceState& o) const { return !(*this == o); }
};

}  // namespace platform
