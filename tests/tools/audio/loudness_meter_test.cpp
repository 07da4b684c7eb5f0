// The loudness meter against signals whose readings are known from the
// broadcast standard's own examples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio_constants.h"
#include "loudness_meter.h"

namespace {

// A stereo sine, the same in both channels, in stretches of (seconds, amplitude).
std::vector<float> Sine(double hz, const std::vector<std::pair<double, double>>& parts, double phase = 0.0) {
  std::vector<float> out;
  int64_t i = 0;
  for (const auto& [seconds, amplitude] : parts) {
    int64_t frames = static_cast<int64_t>(seconds * SAMPLE_RATE);
    for (int64_t k = 0; k < frames; ++k, ++i) {
      float s = static_cast<float>(amplitude * std::sin(2.0 * PI * hz * i / SAMPLE_RATE + phase));
      out.push_back(s);
      out.push_back(s);
    }
  }
  return out;
}

}  // namespace

TEST(LoudnessMeter, ReadsTheStandardsSineAndItsSteps) {
  struct Case {
    double amplitude;
    double lufs;
  };
  // A 997 Hz sine at full scale reads -3.01 LUFS in one channel, so 0 LUFS
  // in both; every tenth of the amplitude takes 20 dB off.
  for (const Case& c : {Case{1.0, 0.0}, Case{0.1, -20.0}, Case{0.01, -40.0}}) {
    LoudnessReading r = LoudnessMeter::Measure(Sine(997.0, {{10.0, c.amplitude}}));
    EXPECT_NEAR(r.integrated, c.lufs, 0.1) << c.amplitude;
    EXPECT_NEAR(r.range, 0.0, 0.1) << c.amplitude;
  }
}

TEST(LoudnessMeter, GatesSilenceAndMeasuresTheRangeBetweenLoudAndQuiet) {
  // Silence in the middle must not pull the integrated figure down.
  LoudnessReading gated = LoudnessMeter::Measure(Sine(997.0, {{10.0, 0.1}, {20.0, 0.0}, {10.0, 0.1}}));
  EXPECT_NEAR(gated.integrated, -20.0, 0.1);

  // Twenty seconds 10 dB apart give a range of about 10 LU.
  LoudnessReading stepped = LoudnessMeter::Measure(Sine(997.0, {{20.0, 0.1}, {20.0, 0.0316}}));
  EXPECT_NEAR(stepped.range, 10.0, 0.6);
}

TEST(LoudnessMeter, FindsThePeakBetweenSamples) {
  // A quarter of the rate, shifted by an eighth of a cycle: every sample is at
  // 0.707 of the wave's true height.
  std::vector<float> wave = Sine(SAMPLE_RATE / 4.0, {{1.0, 0.5}}, PI / 4.0);
  float samplePeak = 0.0f;
  for (float s : wave) samplePeak = std::max(samplePeak, std::fabs(s));
  EXPECT_NEAR(20.0 * std::log10(samplePeak), -9.03, 0.05);
  EXPECT_NEAR(LoudnessMeter::Measure(wave).truePeak, -6.02, 0.5);
}
