/*
 * Turns either SDL's ticks since construction or a count of flips and waits into one millisecond
 * value.
 */
#include "platform/clock.h"

#include <SDL.h>

namespace platform {

Clock::Clock(bool isVirtual) : virtual_(isVirtual), realStart_(SDL_GetTicks64()) {}

int Clock::Milliseconds() const {
  if (!virtual_) return static_cast<int>(SDL_GetTicks64() - realStart_);
  // Dividing the whole flip count keeps rounding from piling up: 16, 33, 50.
  return static_cast<int>(flips_ * 1000 / 60 + waited_);
}

int Clock::AdvanceFlip() {
  int before = Milliseconds();
  ++flips_;
  return virtual_ ? Milliseconds() - before : 0;
}

void Clock::Wait(int ms) {
  if (ms <= 0) return;
  if (virtual_)
    waited_ += ms;
  else
    SDL_Delay(static_cast<Uint32>(ms));
}

}  // namespace platform
