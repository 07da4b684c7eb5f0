// Decodes a WAV (SDL) or MP3 (libmpg123) file into the mixer's format:
// 16-bit stereo at 44 100 Hz. An MP3 decodes a slice at a time, so that
// minutes of music can be decoded in the spare time of frames that still
// draw (a fade-out) instead of in one long stall.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mixer.h"

struct mpg123_handle_struct;

namespace platform {

class SoundFileDecoder {
 public:
  // About this many bytes of samples come out of each Step of an MP3
  // (under a millisecond of work).
  static constexpr size_t SLICE_BYTES = 16384;

  // Reads nothing yet: the first Step does.
  explicit SoundFileDecoder(std::string path);
  ~SoundFileDecoder();
  SoundFileDecoder(const SoundFileDecoder&) = delete;
  SoundFileDecoder& operator=(const SoundFileDecoder&) = delete;

  // One more slice: the first reads the file (and decodes a WAV whole),
  // each later one decodes SLICE_BYTES of an MP3. True once the file is
  // done with, decoded or refused.
  bool Step();
  bool Finished() const { return finished_; }
  // The samples, stepping to the end first if need be. Null when the file
  // cannot be read or is neither a WAV nor an MP3; a file with a header and
  // no samples is an empty, silent sound.
  Mixer::Pcm Take();

  // What libmpg123 reads the file's bytes through, from memory.
  struct Memory {
    const std::string* bytes;
    size_t at;
  };

 private:
  void Open();
  void Finish(Mixer::Pcm pcm);

  std::string path_;
  std::string bytes_;
  Memory memory_{&bytes_, 0};
  mpg123_handle_struct* mp3_ = nullptr;
  long rate_ = 0;
  int channels_ = 0;
  std::vector<int16_t> samples_;
  bool opened_ = false;
  bool finished_ = false;
  Mixer::Pcm pcm_;
};

// The whole file at once (see SoundFileDecoder::Take).
Mixer::Pcm DecodeSoundFile(const std::string& path);

}  // namespace platform
