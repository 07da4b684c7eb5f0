#pragma once
#include <string>
#include <vector>

// Encodes interleaved stereo samples to a constant-bit-rate MP3 (128 kbit/s,
// 44 100 Hz, joint stereo). The stream starts with a LAME "Info" frame that
// records the encoder delay and the end padding, so a decoder that honours it
// (libmpg123, as the game's mixer uses) gives back exactly the samples
// encoded, at exactly their positions: loop and start times stay true.
class Mp3Encoder {
 public:
  static bool Encode(const std::vector<float>& stereo, std::vector<unsigned char>* out, std::string* error);
};
