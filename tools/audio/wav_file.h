#pragma once
#include <string>
#include <vector>

// Writes 16-bit PCM RIFF/WAVE files at the game's sample rate. Samples are
// floats in [-1, 1], interleaved when there are two channels; values beyond
// the range are clipped.
class WavFile {
 public:
  static bool Write(const std::string& path, const std::vector<float>& samples, int channels);
};
