#pragma once
#include <cstdint>

#include "noise_source.h"
#include "waveform.h"

// One band-limited oscillator. Saw and square use polyBLEP corrections so high
// notes stay clean instead of buzzing with aliases; "crunch" is sample-and-hold
// noise clocked at the oscillator's frequency, a gritty pitched noise; "organ"
// is a few sine partials, like the drawbars of a pipe organ's flue stops.
class Oscillator {
 public:
  Oscillator(Waveform wave, float duty, uint32_t seed);

  // Next sample in [-1, 1] at the given frequency in Hz.
  float Next(double frequency);

  // Moves the square's pulse width (0.05..0.95) for the samples that follow.
  void SetDuty(double duty) { duty_ = duty < 0.05 ? 0.05 : duty > 0.95 ? 0.95 : duty; }

 private:
  Waveform wave_;
  double duty_;
  double phase_ = 0.0;
  float held_ = 0.0f;
  NoiseSource noise_;
};
