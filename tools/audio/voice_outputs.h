#pragma once
#include "stereo_buffer.h"

// Where a voice plays: the dry mix and the sends to the song's echo and room.
struct VoiceOutputs {
  StereoBuffer& dry;
  StereoBuffer& echo;
  StereoBuffer& room;

  // Adds one sample, already panned, with the instrument's send levels.
  void Add(int64_t frame, float left, float right, float echoSend, float roomSend) {
    dry.Add(frame, left, right);
    if (echoSend > 0.0f) echo.Add(frame, left * echoSend, right * echoSend);
    if (roomSend > 0.0f) room.Add(frame, left * roomSend, right * roomSend);
  }
};
