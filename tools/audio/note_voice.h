#pragma once
#include <cstdint>

#include "instrument.h"
#include "voice_outputs.h"

// Renders one tonal note: oscillators, filter, envelope and pan.
class NoteVoice {
 public:
  static void Render(const Instrument& inst, int pitch, double velocity, int64_t startFrame, int64_t heldFrames,
                     uint32_t seed, VoiceOutputs& out);
};
