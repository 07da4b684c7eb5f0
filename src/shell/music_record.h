// Background music named by a descriptor file under bgm\: a small text file
// read line by line, each line split at its first "=" into a key and a value
// (the rest of the line as it stands). Keys, exact and case-sensitive:
//   filename=  the sound file, e.g. bgm\stage01.mp3
//   starttime= where playing starts, in milliseconds
//   looptime=  where a looped piece restarts once it reaches the end, ms
//   playtype=  DX_PLAYTYPE_LOOP (3), DX_PLAYTYPE_BACK (1) or
//              DX_PLAYTYPE_NORMAL (0); any other value changes nothing
// Lines without "=" and unknown keys are ignored; a later line overrides an
// earlier one; numbers follow the leading-number rule (no digits gives 0).
#pragma once

#include <string>
#include <vector>

class MusicRecord {
 public:
  // Releases the current sound and reads the descriptor at path. True when
  // the descriptor cannot be opened (the record then stays silent); an empty
  // path does nothing and returns false.
  bool Load(const std::string& path);
  // Reads the descriptor at path into fileName and the playing parameters
  // (reset first) and touches no sound; true when it cannot be opened.
  bool Read(const std::string& path);
  // Plays from startTime (looping from loopTime when looped).
  void Restart();
  // Plays on from where the sound was stopped.
  void Resume();
  void Stop();
  bool IsPlaying() const;

  int handle = 0;  // 0 before the first load, -1 when the sound failed to load
  int playType = 0;
  int loopTime = 0;   // ms
  int startTime = 0;  // ms
  std::string fileName;
  std::string descriptor;  // path of the descriptor last loaded (the trace shows it)

 private:
  void Play(bool fromStartTime);
};

extern MusicRecord stageMusic;
extern MusicRecord bossMusic;

// The boss music descriptor of a story stage (1-4), bgm\boss01.txt to
// bgm\boss04.txt, loaded into bossMusic when the stage's boss enters; ""
// for any other stage.
std::string BossMusicDescriptor(int stage);

// Has the sound files named by these descriptors decoded ahead of need
// (platform::PreloadSounds), so that loading them later, in play, reads no
// file and decodes nothing. Replaces the previous list; empty paths and
// descriptors that cannot be read are passed over.
void PrepareMusic(const std::vector<std::string>& descriptors);
