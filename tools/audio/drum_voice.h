#pragma once
#include <cstdint>

#include "instrument.h"
#include "voice_outputs.h"

// Renders one drum hit from the kit's recipes; `pitch` tunes the toms and timpani.
class DrumVoice {
 public:
  static void Render(const Instrument& inst, int pitch, double velocity, int64_t startFrame, uint32_t seed,
                     VoiceOutputs& out);
};
