#pragma once
#include <cstdint>
#include <vector>

#include "loudness_meter.h"
#include "song.h"
#include "stereo_buffer.h"

// A finished piece: interleaved stereo samples and, for a looping piece, where
// the loop restarts. Playing to the end and jumping back to loopFrame continues
// the music exactly, sample for sample.
struct RenderedSong {
  std::vector<float> samples;
  int64_t loopFrame = 0;
  int loopMs = 0;          // loopFrame == floor(loopMs * 44.1)
  int loopBar = 0;         // the bar, counted from 0 at the first, that starts at loopFrame
  int64_t leadFrames = 0;  // silence before the first beat (under 10 ms), putting loopFrame on a bar line
  bool loops = false;
  LoudnessReading loudness;  // of the finished file
};

// Renders a song. The loop part is rendered into a circular buffer one loop
// long, so notes, echoes and the room that ring past the loop's end continue
// at its start. The file is the intro followed by the loop; the restart point
// is the first bar line after the intro's last echoes have died away, and the
// file ends exactly one loop length after it.
class SongRenderer {
 public:
  static RenderedSong Render(const Song& song);

  // The level (a gain factor) of the loop's mix `frame` frames into the loop:
  // each section's level, reached over the first beat of the section from the
  // level of the one before (the last one's, for the first).
  static double SectionGain(const Song& song, double framesPerBeat, int64_t frame);

 private:
  static void RenderPart(const Song& song, bool loopPart, double framesPerBeat, StereoBuffer& mix);
  static void RenderEvents(const Song& song, bool loopPart, double framesPerBeat, StereoBuffer& dry,
                           StereoBuffer& echo, StereoBuffer& room);
  static void SetLoudness(const Song& song, std::vector<float>& samples);
  static void ApplyEcho(StereoBuffer& send, int64_t delay, double feedback, StereoBuffer& dry);
};
