#pragma once

enum class FilterMode { NONE, LOWPASS, HIGHPASS, BANDPASS };

// Resonant two-pole filter (trapezoidal state-variable form). It stays stable
// while its cutoff sweeps every sample, which the sound sweeps rely on.
class StateVariableFilter {
 public:
  StateVariableFilter(FilterMode mode, double q) : mode_(mode), k_(1.0 / (q > 0.05 ? q : 0.05)) {}

  void SetCutoff(double hz);
  float Process(float in);

 private:
  FilterMode mode_;
  double k_;
  double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};
