#pragma once
#include <cstdint>

#include "instrument.h"
#include "stereo_buffer.h"

// Renders one tonal note: oscillators, filter, envelope and pan. The dry sound
// goes to `out`, the echo send to `send`.
class NoteVoice {
 public:
  static void Render(const Instrument& inst, int pitch, double velocity, int64_t startFrame, int64_t heldFrames,
                     uint32_t seed, StereoBuffer& out, StereoBuffer& send);
};
