// The millisecond counter the game sees.
//
// In a window it follows the real clock. Headless it is virtual: flip n sits
// at floor(n * 1000 / 60) ms (steps of 16 and 17 averaging 16.67) plus every
// millisecond the game has waited, so blocking screens cost no real time and
// two runs see the same numbers.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  explicit Clock(bool isVirtual);
  int Milliseconds() const;
  // Advances a virtual clock past one more flip; returns the ms it moved.
  int AdvanceFlip();
  // Waits n ms (a virtual clock just moves on).
  void Wait(int ms);
  bool IsVirtual() const { return virtual_; }

 private:
  bool virtual_;
  int64_t flips_ = 0;
  int64_t waited_ = 0;
  uint64_t realStart_ = 0;
};

}  // namespace platform
