#include "loudness_meter.h"

#include <algorithm>
#include <cmath>

#include "audio_constants.h"

namespace {

// One biquad section in direct form I, run in double precision.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

  double Process(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting curve at our rate: a high shelf for the head's effect, then
// a high pass that ignores rumble.
Biquad Shelf() {
  const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
  double k = std::tan(PI * f0 / SAMPLE_RATE);
  double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass() {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  double k = std::tan(PI * f0 / SAMPLE_RATE);
  double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double ToLufs(double power) { return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : -120.0; }

}  // namespace

// Mean power of every window of `window` hops, advancing one hop at a time.
std::vector<double> LoudnessMeter::WindowPowers(const std::vector<double>& hopPower, int window) {
  std::vector<double> out;
  double sum = 0.0;
  for (size_t i = 0; i < hopPower.size(); ++i) {
    sum += hopPower[i];
    if (i >= static_cast<size_t>(window)) sum -= hopPower[i - window];
    if (i + 1 >= static_cast<size_t>(window)) out.push_back(std::max(0.0, sum / window));
  }
  return out;
}

double LoudnessMeter::TruePeak(const std::vector<float>& stereo) {
  // Four phases of a Hann-windowed sinc, 12 taps each, find the peaks between samples.
  const int over = 4, taps = 12;
  double kernel[over][taps];
  for (int p = 0; p < over; ++p) {
    double sum = 0.0;
    for (int k = 0; k < taps; ++k) {
      double x = (k - taps / 2 + 1) - static_cast<double>(p) / over;
      double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(PI * x) / (PI * x);
      double w = 0.5 + 0.5 * std::cos(PI * x / (taps / 2.0));
      kernel[p][k] = sinc * w;
      sum += kernel[p][k];
    }
    for (int k = 0; k < taps; ++k) kernel[p][k] /= sum;
  }
  size_t frames = stereo.size() / 2;
  double peak = 0.0;
  for (int c = 0; c < 2; ++c) {
    for (size_t i = 0; i < frames; ++i) {
      peak = std::max(peak, static_cast<double>(std::fabs(stereo[2 * i + c])));
      for (int p = 1; p < over; ++p) {
        double s = 0.0;
        for (int k = 0; k < taps; ++k) {
          int64_t at = static_cast<int64_t>(i) + k - taps / 2 + 1;
          if (at >= 0 && at < static_cast<int64_t>(frames)) s += kernel[p][k] * stereo[2 * at + c];
        }
        peak = std::max(peak, std::fabs(s));
      }
    }
  }
  return peak;
}

LoudnessReading LoudnessMeter::Measure(const std::vector<float>& stereo) {
  LoudnessReading reading = Levels(stereo, true);
  double peak = TruePeak(stereo);
  reading.truePeak = peak > 0.0 ? 20.0 * std::log10(peak) : -120.0;
  return reading;
}

LoudnessReading LoudnessMeter::Levels(const std::vector<float>& stereo, bool withRange) {
  LoudnessReading reading;
  size_t frames = stereo.size() / 2;
  const int hop = SAMPLE_RATE / 10;  // 100 ms
  Biquad shelf[2] = {Shelf(), Shelf()}, high[2] = {HighPass(), HighPass()};
  std::vector<double> hopPower;
  double sum = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      double y = high[c].Process(shelf[c].Process(stereo[2 * i + c]));
      sum += y * y;
    }
    if ((i + 1) % hop == 0) {
      hopPower.push_back(sum / hop);
      sum = 0.0;
    }
  }

  // Integrated: 400 ms blocks, gated at -70 LUFS and then 10 LU under their mean.
  std::vector<double> blocks = WindowPowers(hopPower, 4);
  const double absolute = std::pow(10.0, (-70.0 + 0.691) / 10.0);
  double mean = 0.0;
  int count = 0;
  for (double b : blocks) {
    if (b > absolute) mean += b, ++count;
  }
  if (count > 0) {
    double relative = mean / count * std::pow(10.0, -1.0);
    double gated = 0.0;
    int kept = 0;
    for (double b : blocks) {
      if (b > absolute && b > relative) gated += b, ++kept;
    }
    reading.integrated = ToLufs(gated / kept);
  }

  // Range: 3 s windows, gated at -70 LUFS and 20 LU under their mean; the
  // spread between the 10th and the 95th percentile.
  if (!withRange) return reading;
  std::vector<double> windows = WindowPowers(hopPower, 30);
  std::vector<double> loud;
  mean = 0.0;
  for (double w : windows) {
    if (w > absolute) mean += w, loud.push_back(w);
  }
  if (!loud.empty()) {
    double relative = mean / loud.size() * 0.01;
    std::vector<double> levels;
    for (double w : loud) {
      if (w > relative) levels.push_back(ToLufs(w));
    }
    std::sort(levels.begin(), levels.end());
    auto at = [&](double q) { return levels[static_cast<size_t>(std::lround(q * (levels.size() - 1)))]; };
    reading.range = at(0.95) - at(0.10);
  }
  return reading;
}
