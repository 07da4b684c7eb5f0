#include "shell/music_record.h"

#include <cstdlib>
#include <fstream>

#include "platform/platform.h"

MusicRecord stageMusic;
MusicRecord bossMusic;

bool MusicRecord::Read(const std::string& path) {
  playType = platform::PLAY_NORMAL;
  loopTime = 0;
  startTime = 0;
  fileName.clear();
  std::ifstream in(platform::NativePath(path), std::ios::binary);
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
      startTime = std::atoi(value.c_str());
    } else if (key == "looptime") {
      loopTime = std::atoi(value.c_str());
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
  // The position is in samples at 44 100 Hz.
  if (fromStartTime) platform::SetSoundPosition(static_cast<int>(startTime * 44.1), handle);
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
