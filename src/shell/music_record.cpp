#include "shell/music_record.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "platform/game_files.h"
#include "platform/platform.h"

MusicRecord stageMusic;
MusicRecord bossMusic;

namespace {

// The leading decimal number of text (no digits gives 0), held to int: a
// damaged descriptor's twelve-digit time becomes the largest one.
int LeadingInt(const std::string& text) {
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

bool MusicRecord::Read(const std::string& path) {
  playType = platform::PLAY_NORMAL;
  loopTime = 0;
  startTime = 0;
  fileName.clear();
  std::istringstream in = platform::OpenGameFile(path);
  if (!in) return true;
  for (std::string line; std::getline(in, line);) {
    // A descriptor saved with Windows line ends reads as one saved without.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "filename") {
      fileName = value;
    } else if (key == "starttime") {
      startTime = LeadingInt(value);
    } else if (key == "looptime") {
      loopTime = LeadingInt(value);
    } else if (key == "playtype") {
      if (value == "DX_PLAYTYPE_LOOP") playType = platform::PLAY_LOOP;
      if (value == "DX_PLAYTYPE_BACK") playType = platform::PLAY_BACK;
      if (value == "DX_PLAYTYPE_NORMAL") playType = platform::PLAY_NORMAL;
    }
  }
  return false;
}

bool MusicRecord::Load(const std::string& path) {
  if (path.empty()) return false;
  if (handle > 0) platform::DeleteSound(handle);
  handle = 0;
  descriptor = path;
  if (Read(path)) return true;
  handle = platform::LoadSound(fileName);
  return false;
}

void MusicRecord::Play(bool fromStartTime) {
  if (handle <= 0) return;
  if (playType == platform::PLAY_LOOP) platform::SetSoundLoopPositionMs(loopTime, handle);
  platform::StopSound(handle);
  // The position is in samples at 44 100 Hz (ms x 44.1, truncated), held
  // to the track's range: a time before its start plays from the start, one
  // past its end from the start too (the mixer's rule).
  if (fromStartTime) {
    const int64_t samples = int64_t{startTime} * 441 / 10;
    platform::SetSoundPosition(static_cast<int>(std::clamp<int64_t>(samples, 0, INT_MAX)), handle);
  }
  platform::PlaySound(handle, static_cast<platform::PlayType>(playType), false);
}

void MusicRecord::Restart() { Play(true); }
void MusicRecord::Resume() { Play(false); }

void MusicRecord::Stop() {
  if (handle > 0) platform::StopSound(handle);
}

bool MusicRecord::IsPlaying() const { return handle > 0 && platform::IsSoundPlaying(handle) == 1; }

std::string BossMusicDescriptor(int stage) {
  if (stage < 1 || stage > 4) return "";
  return "bgm\\boss0" + std::to_string(stage) + ".txt";
}

void PrepareMusic(const std::vector<std::string>& descriptors) {
  std::vector<std::string> files;
  for (const std::string& path : descriptors) {
    MusicRecord music;
    if (!path.empty() && !music.Read(path) && !music.fileName.empty()) files.push_back(music.fileName);
  }
  platform::PreloadSounds(files);
}
