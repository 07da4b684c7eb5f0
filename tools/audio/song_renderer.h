#pragma once
#include <cstdint>
#include <vector>

#include "song.h"
#include "stereo_buffer.h"

// A finished piece: interleaved stereo samples and, for a looping piece, where
// the loop restarts. Playing to the end and jumping back to loopFrame continues
// the music exactly, sample for sample.
struct RenderedSong {
  std::vector<float> samples;
  int64_t loopFrame = 0;
  int loopMs = 0;  // loopFrame == floor(loopMs * 44.1)
  bool loops = false;
};

// Renders a song. The loop part is rendered into a circular buffer one loop
// long, so notes and echoes that ring past the loop's end continue at its
// start. The file is the intro followed by the loop; the restart point is put
// after the intro's last echoes have died away, and the file ends exactly one
// loop length after it.
class SongRenderer {
 public:
  static RenderedSong Render(const Song& song);

 private:
  static void RenderEvents(const Song& song, bool loopPart, double framesPerBeat, int64_t offsetFrames,
                           StereoBuffer& dry, StereoBuffer& send);
  static void ApplyEcho(StereoBuffer& send, int64_t delay, double feedback, StereoBuffer& dry);
};
