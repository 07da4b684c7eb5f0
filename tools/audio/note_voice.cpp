/*
 * Builds one note sample by sample: a stack of oscillators gives the raw wave, an optional
 * low-pass shapes it, the envelope scales it, and the panned result is added to the outputs with
 * the echo and reverb send levels. Pitch factor, pulse width and cutoff are refreshed only every
 * 16 or 32 samples. The falling curve `decayed` drives the envelope, the FM depth and the cutoff
 * together, so a change to the decay time is heard in all three.
 */
#include "note_voice.h"

#include <cmath>
#include <vector>

#include "audio_constants.h"
#include "oscillator.h"
#include "state_variable_filter.h"

void NoteVoice::Render(const Instrument& inst, int pitch, double velocity, int64_t startFrame, int64_t heldFrames,
                       uint32_t seed, VoiceOutputs& out) {
  double base = 440.0 * std::pow(2.0, (pitch - 69) / 12.0);

  // The stack: one oscillator, or copies spread evenly over the detune (two
  // copies keep the plain one and one detuned above it).
  int count = inst.voices > 0 ? inst.voices : (inst.detuneCents != 0.0 ? 2 : 1);
  std::vector<Oscillator> stack;
  std::vector<double> ratios;
  for (int v = 0; v < count; ++v) {
    stack.emplace_back(inst.wave, inst.duty, seed + static_cast<uint32_t>(v));
    // Three copies get spreads -1, 0 and 1: at a detune of 12 cents they play 12 cents below, on
    // and 12 above the pitch.
    double spread = count == 1 ? 0.0 : count == 2 ? v : 2.0 * v / (count - 1) - 1.0;
    ratios.push_back(std::pow(2.0, spread * inst.detuneCents / 1200.0));
  }
  // Dividing by the root of the count keeps the power of drifting copies about even; four copies
  // give 0.425 each.
  double stackGain = count == 1 ? 1.0 : 0.85 / std::sqrt(static_cast<double>(count));
  double modPhase = 0.0;
  StateVariableFilter filter(inst.cutoff > 0.0 ? FilterMode::LOWPASS : FilterMode::NONE, inst.q);

  // Constant-power pan.
  double angle = (inst.pan + 1.0) * 0.25 * PI;
  // In the centre the angle is PI / 4 and both factors are 1; hard left gives sqrt(2) and 0.
  float gainL = static_cast<float>(std::cos(angle) * std::sqrt(2.0) * inst.volume * velocity);
  float gainR = static_cast<float>(std::sin(angle) * std::sqrt(2.0) * inst.volume * velocity);
  float echo = static_cast<float>(inst.echo), room = static_cast<float>(inst.reverb);

  // The + 1 here and in the release keeps the envelope's divisions away from zero when a time is
  // 0.
  int64_t attack = static_cast<int64_t>(inst.attack * SAMPLE_RATE) + 1;
  // With the factor -3 below, `decayed` is down to exp(-3), about 0.05, once the decay time has
  // passed.
  double decayRate = inst.decay > 0.0 ? 1.0 / (inst.decay * SAMPLE_RATE) : 1.0;
  int64_t release = static_cast<int64_t>(inst.release * SAMPLE_RATE) + 1;
  int64_t total = heldFrames + release;
  double level = 0.0, releaseFrom = 0.0;
  // The decay falls by the same factor every sample: multiplied on, not recomputed.
  const double decayStep = std::exp(-3.0 * decayRate);
  double decayed = 1.0;
  double vibrato = 1.0;
  for (int64_t i = 0; i < total; ++i) {
    // Envelope: linear attack, exponential fall to the sustain level, linear release.
    if (i > attack) decayed *= decayStep;
    if (i < heldFrames) {
      level = i < attack ? static_cast<double>(i) / attack : inst.sustain + (1.0 - inst.sustain) * decayed;
      // Remembers the last held level, so a note let go in mid-attack fades from where it was
      // instead of jumping.
      releaseFrom = level;
    } else {
      level = releaseFrom * (1.0 - static_cast<double>(i - heldFrames) / release);
    }

    double t = static_cast<double>(i) / SAMPLE_RATE;
    // Vibrato moves slowly: a new pitch factor every 16 samples is plenty.
    if (inst.vibratoDepth > 0.0 && (i & 15) == 0 && t > inst.vibratoDelay) {
      double ramp = std::fmin(1.0, (t - inst.vibratoDelay) / 0.2);
      vibrato = std::pow(2.0, ramp * inst.vibratoDepth * std::sin(2.0 * PI * inst.vibratoRate * t) / 12.0);
    }
    double freq = base * vibrato;
    if (inst.pwmDepth > 0.0 && (i & 15) == 0) {
      double duty = inst.duty + inst.pwmDepth * std::sin(2.0 * PI * inst.pwmRate * t);
      for (Oscillator& o : stack) o.SetDuty(duty);
    }
    double s;
    if (inst.fmRatio > 0.0) {
      modPhase += freq * inst.fmRatio / SAMPLE_RATE;
      if (modPhase >= 1.0) modPhase -= 1.0;
      // The modulation falls from the full index to 0.3 of it, so the attack is brighter than the
      // rest.
      double index = inst.fmIndex * (0.3 + 0.7 * decayed);
      s = stack[0].Next(freq * (1.0 + index * inst.fmRatio * std::sin(2.0 * PI * modPhase)));
    } else if (count == 1) {
      s = stack[0].Next(freq);
    } else {
      s = 0.0;
      for (int v = 0; v < count; ++v) s += stack[v].Next(freq * ratios[v]);
      s *= stackGain;
    }
    if (inst.cutoff > 0.0) {
      // A cutoff of 500 with envcut 2 starts at 2000 Hz and sinks back to 500. Sample 0 passes the
      // test, so the cutoff is set before the filter first runs.
      if ((i & 31) == 0) filter.SetCutoff(inst.cutoff * std::pow(2.0, inst.envCutoff * decayed));
      s = filter.Process(static_cast<float>(s));
    }
    float v = static_cast<float>(s * level);
    out.Add(startFrame + i, v * gainL, v * gainR, echo, room);
  }
}
