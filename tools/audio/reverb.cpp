/*
 * Mixes the send to mono, runs it for each side through eight combs side by side and four
 * allpasses in a row, and adds the result to the output. The delay lines and the combs' low-pass
 * memories carry over between calls and are not cleared, so a second Apply starts with the tail of
 * the first.
 */
#include "reverb.h"

#include <algorithm>

#include "audio_constants.h"

namespace {

const int COMB_DELAYS[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int ALLPASS_DELAYS[4] = {556, 441, 341, 225};
const int STEREO_SPREAD = 23;
// How much of the loop's end the room hears before it answers the loop's start.
constexpr int64_t WARM_UP_FRAMES = 12 * SAMPLE_RATE;

}  // namespace

// The feedback lies between 0.7 and 0.98; staying below 1 is what lets the tail die away.
Reverb::Reverb(double size, double damping, double level)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(size, 0.0, 1.0))),
      damping_(static_cast<float>(0.4 * std::clamp(damping, 0.0, 1.0))),
      level_(static_cast<float>(3.0 * level)) {
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 8; ++i) combs_[side][i].line.assign(COMB_DELAYS[i] + side * STEREO_SPREAD, 0.0f);
    for (int i = 0; i < 4; ++i) allpasses_[side][i].line.assign(ALLPASS_DELAYS[i] + side * STEREO_SPREAD, 0.0f);
  }
}

void Reverb::Process(float inL, float inR, float* outL, float* outR) {
  float in[2] = {(inL + inR) * 0.015f, (inL + inR) * 0.015f};
  float out[2];
  for (int side = 0; side < 2; ++side) {
    float sum = 0.0f;
    for (Comb& c : combs_[side]) {
      float y = c.line[c.at];
      // A low-pass inside the loop: highs lose a little more on each pass, so they fade before the
      // lows.
      c.low = y * (1.0f - damping_) + c.low * damping_;
      c.line[c.at] = in[side] + c.low * feedback_;
      if (++c.at == c.line.size()) c.at = 0;
      sum += y;
    }
    for (Allpass& a : allpasses_[side]) {
      float delayed = a.line[a.at];
      // The line must take the old `sum` before `sum` becomes this stage's output.
      a.line[a.at] = sum + delayed * 0.5f;
      if (++a.at == a.line.size()) a.at = 0;
      sum = delayed - sum;
    }
    out[side] = sum;
  }
  *outL = out[0];
  *outR = out[1];
}

void Reverb::Apply(const StereoBuffer& send, StereoBuffer& out) {
  int64_t n = send.Frames();
  float l, r;
  if (send.Circular()) {
    // These outputs are dropped; only the filled delay lines matter. A loop shorter than the
    // warm-up is heard once in full.
    for (int64_t t = n - std::min(n, WARM_UP_FRAMES); t < n; ++t) Process(send.Left(t), send.Right(t), &l, &r);
  }
  for (int64_t t = 0; t < n; ++t) {
    Process(send.Left(t), send.Right(t), &l, &r);
    out.Add(t, l * level_, r * level_);
  }
}
