// kavun_sfx SOURCE.sfx OUTPUT.wav
// Renders one sound effect source to a mono 16-bit WAV at 44 100 Hz.
#include <cstdio>
#include <string>

#include "sound_patch.h"
#include "sound_synth.h"
#include "text_source.h"
#include "wav_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kavun_sfx SOURCE.sfx OUTPUT.wav\n");
    return 2;
  }
  std::string error;
  TextSource source;
  SoundPatch patch;
  if (!source.Load(argv[1], &error) || !patch.Read(source, &error)) {
    std::fprintf(stderr, "kavun_sfx: %s\n", error.c_str());
    return 1;
  }
  if (!WavFile::Write(argv[2], SoundSynth::Render(patch), 1)) {
    std::fprintf(stderr, "kavun_sfx: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
