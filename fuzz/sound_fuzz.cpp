// Feeds arbitrary bytes to the sound decoder as a WAV or MP3 file: it must
// decode it into whole stereo frames at the mixer's rate or refuse it
// (rates the converter cannot stretch, music over a quarter of an hour),
// without a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "platform/sound_file_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchFolder("sound");
  fuzz::WriteFile("snd/fuzz.wav", fuzz::Bytes(data, size));
  platform::Mixer::Pcm pcm = platform::DecodeSoundFile("snd/fuzz.wav");
  if (pcm && pcm->size() % 2 != 0) __builtin_trap();
  return 0;
}
