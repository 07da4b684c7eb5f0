/*
 * Synthesises one drum hit by summing a gliding sine and filtered noise, each under its own
 * exponential decay. The drum kind selects a table row of levels, times and filter settings, and
 * the render loop turns that row into samples. Each sample is faded at the end, scaled by pan,
 * volume and velocity, and added to the outputs from the start frame on, with the echo and room
 * sends passed alongside.
 */
#include "drum_voice.h"

#include <cmath>

#include "audio_constants.h"
#include "noise_source.h"
#include "state_variable_filter.h"

namespace {

// RecipeFor fills this by position, so adding or reordering a field means changing each row there.
struct Recipe {
  double length;     // seconds
  double toneFrom, toneTo, toneDrop, toneDecay, toneLevel;  // pitched body: Hz glide, glide time, decay, level
  FilterMode noiseFilter;
  double noiseCutoff, noiseQ, noiseDecay, noiseLevel;
  int bursts;        // clap: several quick noise bursts
};

Recipe RecipeFor(DrumKind kind, double tom) {
  switch (kind) {
    case DrumKind::KICK: return {0.4, 150, 45, 0.06, 0.22, 1.0, FilterMode::LOWPASS, 2500, 0.7, 0.01, 0.25, 1};
    case DrumKind::SNARE: return {0.3, 220, 170, 0.03, 0.07, 0.5, FilterMode::BANDPASS, 3500, 0.6, 0.12, 0.8, 1};
    case DrumKind::HAT: return {0.08, 0, 0, 0, 0, 0, FilterMode::HIGHPASS, 8000, 0.8, 0.025, 0.7, 1};
    case DrumKind::OPEN_HAT: return {0.4, 0, 0, 0, 0, 0, FilterMode::HIGHPASS, 7500, 0.8, 0.18, 0.6, 1};
    case DrumKind::CLAP: return {0.3, 0, 0, 0, 0, 0, FilterMode::BANDPASS, 1300, 1.5, 0.09, 1.0, 3};
    case DrumKind::TOM: return {0.45, tom * 1.6, tom, 0.05, 0.2, 1.0, FilterMode::LOWPASS, 1500, 0.7, 0.03, 0.2, 1};
    case DrumKind::CRASH: return {1.6, 0, 0, 0, 0, 0, FilterMode::HIGHPASS, 4500, 0.6, 0.7, 0.6, 1};
    case DrumKind::SHAKER: return {0.12, 0, 0, 0, 0, 0, FilterMode::HIGHPASS, 6000, 1.0, 0.035, 0.6, 1};
    case DrumKind::TIMPANI: return {1.6, tom * 1.08, tom, 0.04, 0.55, 1.0, FilterMode::LOWPASS, 700, 0.7, 0.06, 0.18, 1};
    case DrumKind::RIDE: return {1.2, 3170, 3100, 0.2, 0.25, 0.12, FilterMode::HIGHPASS, 5500, 0.9, 0.35, 0.45, 1};
    case DrumKind::THUNDER: return {3.5, 60, 32, 0.6, 1.0, 0.25, FilterMode::LOWPASS, 240, 0.8, 1.0, 2.2, 1};
    default: return {0.01, 0, 0, 0, 0, 0, FilterMode::NONE, 1000, 0.7, 0.01, 0, 1};
  }
}

}  // namespace

void DrumVoice::Render(const Instrument& inst, int pitch, double velocity, int64_t startFrame, uint32_t seed,
                       VoiceOutputs& out) {
  // Equal temperament around pitch 69 = 440 Hz: pitch 45 gives 110 Hz, so a TOM glides from 176
  // down to 110.
  double tom = 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
  Recipe r = RecipeFor(inst.drum, tom);
  double k = inst.drumDecay;
  NoiseSource noise(seed);
  StateVariableFilter filter(r.noiseFilter, r.noiseQ);
  filter.SetCutoff(r.noiseCutoff);
  // Constant-power pan: -1 to 1 maps to 0 to a quarter turn, and the root of two makes both gains
  // 1 at the centre.
  double angle = (inst.pan + 1.0) * 0.25 * PI;
  float gainL = static_cast<float>(std::cos(angle) * std::sqrt(2.0) * inst.volume * velocity);
  float gainR = static_cast<float>(std::sin(angle) * std::sqrt(2.0) * inst.volume * velocity);
  float echo = static_cast<float>(inst.echo), room = static_cast<float>(inst.reverb);
  // Thunder rolls in rather than striking.
  double swell = inst.drum == DrumKind::THUNDER ? 0.25 : 0.0;
  // The decay factor stretches the length and the envelopes, but not the pitch glide or the clap
  // spacing.
  int64_t frames = static_cast<int64_t>(r.length * k * SAMPLE_RATE);
  double phase = 0.0;
  for (int64_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / SAMPLE_RATE;
    double s = 0.0;
    // Toneless rows hold zero times, so this test also avoids 0/0 at t = 0.
    if (r.toneLevel > 0.0) {
      double f = r.toneTo + (r.toneFrom - r.toneTo) * std::exp(-t / r.toneDrop);
      // Summing the phase keeps the sine continuous while its frequency glides.
      phase += f / SAMPLE_RATE;
      if (phase >= 1.0) phase -= 1.0;
      s += r.toneLevel * std::sin(2.0 * PI * phase) * std::exp(-t / (r.toneDecay * k));
    }
    double n = filter.Process(noise.NextSigned());
    double burstEnv;
    if (r.bursts > 1) {
      // A clap is a few hands slightly apart, then the room.
      double spacing = 0.011;
      int b = static_cast<int>(t / spacing);
      // With three bursts, the first two start at 0 and 11 ms and die within milliseconds; the
      // last starts at 22 ms and carries the long decay.
      burstEnv = b < r.bursts - 1 ? std::exp(-(t - b * spacing) / 0.004) : std::exp(-(t - (r.bursts - 1) * spacing) / (r.noiseDecay * k));
    } else {
      burstEnv = std::exp(-t / (r.noiseDecay * k));
    }
    s += r.noiseLevel * n * burstEnv;
    // Fade the last few milliseconds so nothing is cut off abruptly.
    int64_t left = frames - i;
    if (left < 200) s *= static_cast<double>(left) / 200.0;
    if (t < swell) s *= t / swell;
    float v = static_cast<float>(s);
    out.Add(startFrame + i, v * gainL, v * gainR, echo, room);
  }
}
