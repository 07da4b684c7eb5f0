// Feeds arbitrary bytes to the music descriptor reader (bgm\NAME.txt), then
// plays the scratch sound with the times and play type read: restart from
// the start time, loop point, stop and resume. The sound it names is not
// loaded (a descriptor may name any file); its start and loop times are
// what the arithmetic must survive. No crash and no sanitizer report.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "shell/music_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchFolder("music_descriptor");
  static const int sound = platform::LoadSound("bgm\\fuzz.wav");
  fuzz::WriteFile("bgm/damaged.txt", fuzz::Bytes(data, size));
  MusicRecord music;
  if (music.Read("bgm\\damaged.txt")) return 0;
  // A blocking play waits the whole sound out: the short scratch sound.
  music.handle = sound;
  music.Restart();
  platform::WaitMs(20);
  music.Stop();
  music.Resume();
  music.IsPlaying();
  music.Stop();
  music.handle = 0;  // the scratch sound stays for the next input
  return 0;
}
