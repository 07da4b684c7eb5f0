#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stereo_buffer.h"

// A room: eight damped feedback combs in parallel and four allpasses in series
// per side, the right side's delays a little longer for width. `size` (0..1)
// sets how long the tail rings, `damping` (0..1) how fast its highs die,
// `level` how loud the room is against the dry sound.
class Reverb {
 public:
  Reverb(double size, double damping, double level);

  // Adds the room's answer to `send` into `out`. On a circular buffer the room
  // first listens to the buffer's last seconds, so the tail of the loop's end
  // rings on into its start exactly as it will when the piece repeats.
  void Apply(const StereoBuffer& send, StereoBuffer& out);

 private:
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float low = 0.0f;
  };
  struct Allpass {
    std::vector<float> line;
    size_t at = 0;
  };

  void Process(float inL, float inR, float* outL, float* outR);

  float feedback_, damping_, level_;
  Comb combs_[2][8];
  Allpass allpasses_[2][4];
};
