/*
 * Turns a phase that runs from 0 to 1 over each cycle into one sample per call, then moves the
 * phase on by frequency / SAMPLE_RATE. Saw and square are drawn with hard jumps, which PolyBlep
 * then rounds. Crunch repeats a held random value and draws a new one when the phase wraps.
 */
#include "oscillator.h"

#include <cmath>

#include "audio_constants.h"

namespace {

// Two-sample polynomial correction of a unit step at phase 0 (t and dt in cycles).
double PolyBlep(double t, double dt) {
  // After the step the correction climbs from -1 to 0 at t = dt; before it, it climbs from 0 to 1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

Oscillator::Oscillator(Waveform wave, float duty, uint32_t seed)
    : wave_(wave), duty_(duty <= 0.01f || duty >= 0.99f ? 0.5 : duty), noise_(seed) {}

float Oscillator::Next(double frequency) {
  double dt = frequency / SAMPLE_RATE;
  // A step below one cycle also means a single subtraction is enough to wrap the phase.
  if (dt > 0.49) dt = 0.49;
  if (dt < 0.0) dt = 0.0;
  double t = phase_;
  double out = 0.0;
  switch (wave_) {
    case Waveform::SINE:
      out = std::sin(2.0 * PI * t);
      break;
    case Waveform::TRIANGLE:
      out = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
      break;
    case Waveform::SAW:
      out = 2.0 * t - 1.0 - PolyBlep(t, dt);
      break;
    case Waveform::SQUARE: {
      out = t < duty_ ? 1.0 : -1.0;
      out += PolyBlep(t, dt);
      // Shifts the falling edge to phase 0 for PolyBlep: duty 0.25 and t 0.1 give 0.85.
      double t2 = t - duty_;
      if (t2 < 0.0) t2 += 1.0;
      out -= PolyBlep(t2, dt);
      break;
    }
    case Waveform::NOISE:
      out = noise_.NextSigned();
      break;
    case Waveform::CRUNCH:
      out = held_;
      break;
    case Waveform::ORGAN: {
      double x = 2.0 * PI * t;
      out = 0.62 * (std::sin(x) + 0.5 * std::sin(2.0 * x) + 0.3 * std::sin(3.0 * x) + 0.2 * std::sin(4.0 * x) +
                    0.1 * std::sin(6.0 * x));
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) {
    phase_ -= 1.0;
    if (wave_ == Waveform::CRUNCH) held_ = noise_.NextSigned();
  }
  return static_cast<float>(out);
}
