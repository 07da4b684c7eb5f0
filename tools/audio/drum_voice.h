#pragma once
#include <cstdint>

#include "instrument.h"
#include "stereo_buffer.h"

// Renders one drum hit from the kit's recipes; `pitch` tunes the toms.
class DrumVoice {
 public:
  static void Render(const Instrument& inst, int pitch, double velocity, int64_t startFrame, uint32_t seed,
                     StereoBuffer& out, StereoBuffer& send);
};
