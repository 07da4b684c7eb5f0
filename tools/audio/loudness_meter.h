#pragma once
#include <vector>

// What a loudness meter reads from a finished piece (EBU R128): integrated
// loudness in LUFS, loudness range in LU and true peak in dBTP.
struct LoudnessReading {
  double integrated = -70.0;
  double range = 0.0;
  double truePeak = -120.0;
};

// Measures interleaved stereo samples at the game's rate the way a broadcast
// meter does: K-weighted mean square over 400 ms blocks with the absolute and
// relative gates for the integrated figure, 3 s windows for the range, and a
// four-times oversampled peak. The synthesiser uses it to set every piece to
// one loudness; the data tests use it to check the built files.
class LoudnessMeter {
 public:
  static LoudnessReading Measure(const std::vector<float>& stereo);

  // Only the integrated loudness, for when the peak does not matter yet.
  static double Integrated(const std::vector<float>& stereo) { return Levels(stereo, false).integrated; }

  // The highest magnitude between samples, as a gain factor.
  static double TruePeak(const std::vector<float>& stereo);

 private:
  static LoudnessReading Levels(const std::vector<float>& stereo, bool withRange);
  static std::vector<double> WindowPowers(const std::vector<double>& hopPower, int window);
};
