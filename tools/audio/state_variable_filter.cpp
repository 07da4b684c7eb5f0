/*
 * A two-pole filter whose two state values carry over between samples, so cutoff changes take
 * effect without restarting the sound; SetCutoff must run before Process unless the mode is NONE.
 */
#include "state_variable_filter.h"

#include <cmath>

#include "audio_constants.h"

void StateVariableFilter::SetCutoff(double hz) {
  // Staying below half the sample rate keeps the tangent finite and positive.
  double limit = SAMPLE_RATE * 0.45;
  if (hz > limit) hz = limit;
  if (hz < 10.0) hz = 10.0;
  double g = std::tan(PI * hz / SAMPLE_RATE);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float StateVariableFilter::Process(float in) {
  if (mode_ == FilterMode::NONE) return in;
  double v3 = in - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (mode_) {
    case FilterMode::LOWPASS: return static_cast<float>(v2);
    case FilterMode::BANDPASS: return static_cast<float>(v1 * k_);
    case FilterMode::HIGHPASS: return static_cast<float>(in - k_ * v1 - v2);
    default: return in;
  }
}
