#pragma once
#include <cmath>

// Rounds off the few loudest peaks of a finished piece (its drum hits meeting
// a chord) so that a piece set to the soundtrack's loudness stays under the
// peak ceiling. It works sample by sample with no memory, so it treats the
// end of a loop and its restart point alike and the seam stays exact.
class SoftClipper {
 public:
  // Samples up to `knee` pass unchanged; above it they bend smoothly towards `ceiling`.
  SoftClipper(double knee, double ceiling) : knee_(knee), room_(ceiling - knee) {}

  float Process(float x) const {
    double a = std::fabs(x);
    if (a <= knee_) return x;
    double y = knee_ + room_ * std::tanh((a - knee_) / room_);
    return static_cast<float>(x < 0.0f ? -y : y);
  }

 private:
  double knee_, room_;
};
