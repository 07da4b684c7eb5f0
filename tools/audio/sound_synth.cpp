/*
 * Mixes a patch's layers into one mono buffer, then runs echo, end fade and peak scaling over the
 * whole mix in that order. Within a layer each sample passes through pitch, oscillator, filter and
 * drive before envelope, tremolo and crackle set its level. Because scaling comes last, layer
 * volumes set only the balance between layers, not the finished loudness.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

#include "audio_constants.h"
#include "noise_source.h"
#include "oscillator.h"

namespace {

// A zero-length attack or decay is skipped before its division, so neither can divide by zero.
double Envelope(const SoundLayer& l, double t) {
  if (t < 0.0) return 0.0;
  if (t < l.attack) return t / l.attack;
  t -= l.attack;
  if (t < l.hold) return 1.0;
  t -= l.hold;
  if (t >= l.decay) return 0.0;
  return std::pow(1.0 - t / l.decay, l.curve);
}

}  // namespace

void SoundSynth::RenderLayer(const SoundLayer& l, unsigned seed, std::vector<float>& out) {
  double length = l.Length();
  int layerSamples = static_cast<int>(length * SAMPLE_RATE);
  // Shared by the repeats, so each one draws fresh bursts instead of replaying the first's.
  NoiseSource crackleNoise(seed * 7919u + 13u);
  for (int r = 0; r < l.repeats; ++r) {
    Oscillator osc(l.wave, l.duty, seed + 101u * static_cast<unsigned>(r));
    StateVariableFilter filter(l.filter, l.q);
    double gain = l.volume * std::pow(l.repeatFade, r);
    int offset = static_cast<int>((l.start + r * l.interval) * SAMPLE_RATE);
    double crackleLevel = 1.0;
    for (int i = 0; i < layerSamples; ++i) {
      int at = offset + i;
      if (at >= static_cast<int>(out.size())) break;
      double t = static_cast<double>(i) / SAMPLE_RATE;
      double x = length > 0.0 ? t / length : 0.0;
      double freq = l.pitchFrom * std::pow(l.pitchTo / l.pitchFrom, x);
      if (!l.notes.empty()) {
        // The last note holds once the list runs out: with 3 notes and step 0.08, t = 0.5 gives 6,
        // clamped to 2.
        size_t k = std::min(l.notes.size() - 1, static_cast<size_t>(t / l.step));
        freq *= std::pow(2.0, l.notes[k] / 12.0);
      }
      if (l.vibratoDepth != 0.0) freq *= std::pow(2.0, l.vibratoDepth * std::sin(2.0 * PI * l.vibratoRate * t) / 12.0);
      // Every 16th sample is enough for a glide; i = 0 must be included, since the filter's
      // coefficients start at zero.
      if ((i & 15) == 0) filter.SetCutoff(l.cutoffFrom * std::pow(l.cutoffTo / l.cutoffFrom, x));
      double s = filter.Process(osc.Next(freq));
      if (l.drive > 0.0) s = std::tanh(s * l.drive) / std::tanh(l.drive);
      double amp = Envelope(l, t) * gain;
      if (l.tremoloDepth > 0.0) amp *= 1.0 - l.tremoloDepth * 0.5 * (1.0 - std::cos(2.0 * PI * l.tremoloRate * t));
      if (l.crackle > 0.0) {
        // A new burst now and then, each dying away quickly: rolling, uneven noise.
        if (crackleNoise.NextUnit() < l.crackle / SAMPLE_RATE) crackleLevel = 1.0 + crackleNoise.NextUnit();
        crackleLevel = 0.35 + (crackleLevel - 0.35) * 0.9997;
        amp *= crackleLevel;
      }
      out[at] += static_cast<float>(s * amp);
    }
  }
}

std::vector<float> SoundSynth::Render(const SoundPatch& patch) {
  double length = patch.length;
  if (length <= 0.0) {
    for (const SoundLayer& l : patch.layers) {
      // Three repeats 0.2 s apart of a 0.3 s layer starting at 0.1 end at 0.1 + 0.4 + 0.3 = 0.8 s.
      length = std::max(length, l.start + (l.repeats - 1) * l.interval + l.Length());
    }
  }
  std::vector<float> out(static_cast<size_t>(length * SAMPLE_RATE) + 1, 0.0f);
  unsigned seed = patch.seed;
  for (const SoundLayer& l : patch.layers) RenderLayer(l, seed++, out);

  if (patch.echoDelay > 0.0) {
    size_t d = static_cast<size_t>(patch.echoDelay * SAMPLE_RATE);
    // Running forward in place feeds echoes back into themselves: feedback 0.5 gives 0.5, 0.25,
    // 0.125. The buffer doesn't grow, so later echoes are cut.
    for (size_t i = d; i < out.size(); ++i) out[i] += static_cast<float>(patch.echoFeedback) * out[i - d];
  }

  // A short fade at the very end so a sound cut by its length never clicks.
  size_t fade = std::min<size_t>(out.size(), SAMPLE_RATE / 200);
  for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;

  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  if (peak > 0.0f) {
    float scale = static_cast<float>(patch.peak) / peak;
    for (float& s : out) s *= scale;
  }
  return out;
}
