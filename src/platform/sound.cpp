// Sound effects and music: files are decoded into memory
// (sound_file_decoder.h) and our Mixer does the playing, so that loop
// points, positions and the three playbacks per sound behave the same with
// and without a device. A window plays through SDL's audio device, whose
// callback pulls from the Mixer; headless runs open no device at all and
// move the Mixer on with the virtual clock, so they start and exit without
// waiting on an audio thread.
//
// A file is decoded once: every handle loaded from it shares its samples,
// which outlive the last handle until the next flip, so the catalogue reload
// after a window-mode change decodes nothing again. Files asked for ahead
// (PreloadSounds: a stage's music, minutes of samples) are decoded during the
// next wait, or a slice at a time in the spare time of the frames before it
// (DecodeSoundAhead), and then load without a look at the disk. The sound
// effects are loaded deferred (LoadSoundDeferred): start-up only checks that
// their files are there, and they are decoded in a frame's spare time, at
// the first wait or at their first play.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/file_stamp.h"
#include "platform/game_files.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/sound_file_decoder.h"

namespace platform {
namespace {

struct SoundFile {
  int mixerId;
  std::string path;
  bool deferred = false;  // the mixer has no samples for it yet
};

// The samples of a file, by the file's native path.
struct DecodedFile {
  FileStamp stamp;      // the file decoded; another version is decoded afresh
  Mixer::Pcm pcm;       // null: asked for ahead and not decoded yet
  bool wanted = false;  // asked for ahead: kept, and trusted as decoded
  bool tried = false;   // asked for ahead and already tried during a wait
  // Asked for ahead and decoding, a slice at a time, at flips.
  std::unique_ptr<SoundFileDecoder> decoding;
};

std::unordered_map<int, SoundFile> sounds;
int nextSound = 1;
int musicId = 0;  // mixer id of the music channel's current file, 0 for none
std::string musicPath;
std::unordered_map<std::string, DecodedFile> decodedFiles;
bool filesLetGo = false;        // a handle went since the last flip
SDL_AudioDeviceID device = 0;   // the window's audio device, 0 for none

void FillFromMixer(void*, Uint8* stream, int bytes) {
  std::memset(stream, 0, static_cast<size_t>(bytes));
  State().mixer.Mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

// The device plays 16-bit stereo at the Mixer's rate; SDL converts for a
// card that wants something else.
bool TryOpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = Mixer::RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = FillFromMixer;
  device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device != 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// The decoder of a file asked for ahead, started (and the file's version
// taken) at its first use.
SoundFileDecoder& Decoding(const std::string& native, DecodedFile& file) {
  if (!file.decoding) {
    file.stamp = GameFileStamp(native);
    file.decoding = std::make_unique<SoundFileDecoder>(native);
  }
  return *file.decoding;
}

// A file asked for ahead gets its samples now, unless it has them (what
// slices flips decoded of it are kept).
void FinishWanted(const std::string& native, DecodedFile& file) {
  file.tried = true;
  if (!file.pcm) file.pcm = Decoding(native, file).Take();
  file.decoding.reset();
}

Mixer::Pcm Decode(const std::string& path) {
  if (!State().audioOpen) return nullptr;
  const std::string native = NativePath(path);
  auto it = decodedFiles.find(native);
  if (it != decodedFiles.end() && it->second.wanted) {
    FinishWanted(native, it->second);
    return it->second.pcm;
  }
  const FileStamp stamp = GameFileStamp(native);
  if (stamp.Exists() && it != decodedFiles.end() && it->second.pcm && it->second.stamp == stamp)
    return it->second.pcm;
  Mixer::Pcm pcm = DecodeSoundFile(native);
  if (pcm)
    decodedFiles[native] = DecodedFile{stamp, pcm, false, false, nullptr};
  else if (it != decodedFiles.end())
    decodedFiles.erase(it);
  return pcm;
}

// The music folder's files play at the music volume; everything else is an effect.
bool IsMusicFile(const std::string& native) { return native.compare(0, 4, "bgm/") == 0; }

SoundFile* Find(int sound) {
  auto it = sounds.find(sound);
  return it == sounds.end() ? nullptr : &it->second;
}

// A deferred sound gets its samples; a file that cannot be decoded stays
// silent and is not tried again.
void Ready(SoundFile& f) {
  if (!f.deferred) return;
  f.deferred = false;
  if (Mixer::Pcm pcm = Decode(f.path)) State().mixer.SetSamples(f.mixerId, std::move(pcm));
}

// Waits out a blocking playback: the game halts, but the window still
// answers, and closing it ends the wait at once.
void WaitUntilSilent(int mixerId) {
  PlatformState& s = State();
  if (s.clock && s.clock->IsVirtual()) {
    int64_t frames = s.mixer.RemainingFrames(mixerId);
    WaitMs(static_cast<int>((frames * 1000 + Mixer::RATE - 1) / Mixer::RATE));
    return;
  }
  // The device plays it out in real time; allow a little slack for its buffer.
  int64_t limitMs = s.mixer.RemainingFrames(mixerId) * 1000 / Mixer::RATE + 500;
  for (int64_t waited = 0; s.mixer.IsPlaying(mixerId) && waited < limitMs && !s.closed; waited += 5) {
    HandleWindowEvents();
    SDL_Delay(5);
  }
}

}  // namespace

int SetVolumes(int musicPercent, int effectsPercent) {
  auto gain = [](int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f * Mixer::HEADROOM; };
  State().mixer.SetGroupGains(gain(musicPercent), gain(effectsPercent));
  return 0;
}

bool OpenAudio() {
  PlatformState& s = State();
  s.audioFramesDone = 0;
  s.audioOpen = true;
  SetVolumes(100, 100);
  if (s.options.headless) return true;
  if (!TryOpenDevice()) {
    // No sound card: the dummy driver plays in real time into nothing, so
    // sounds still end when they should.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!TryOpenDevice()) {
      std::fprintf(stderr, "no audio: %s\n", SDL_GetError());
      s.audioOpen = false;
      return false;
    }
  }
  s.audioHooked = true;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void CloseAudio() {
  PlatformState& s = State();
  decodedFiles.clear();
  s.audioOpen = false;
  s.audioHooked = false;
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DecodeWantedSounds() {
  if (!State().audioOpen) return;
  DecodeDeferredSounds();
  for (auto& entry : decodedFiles)
    if (entry.second.wanted && !entry.second.tried) FinishWanted(entry.first, entry.second);
}

bool DecodeSoundAhead() {
  if (!State().audioOpen) return false;
  for (auto& entry : sounds)
    if (entry.second.deferred) {
      Ready(entry.second);
      return true;
    }
  for (auto& entry : decodedFiles) {
    DecodedFile& file = entry.second;
    if (!file.wanted || file.tried || file.pcm) continue;
    if (Decoding(entry.first, file).Step()) FinishWanted(entry.first, file);
    return true;
  }
  return false;
}

void LetGoOfUnusedSounds() {
  if (!filesLetGo) return;
  filesLetGo = false;
  for (auto it = decodedFiles.begin(); it != decodedFiles.end();) {
    // Held by this table alone: no handle plays it any more.
    const bool unused = !it->second.pcm || it->second.pcm.use_count() == 1;
    if (!it->second.wanted && unused)
      it = decodedFiles.erase(it);
    else
      ++it;
  }
}

void SyncAudio() {
  PlatformState& s = State();
  if (s.audioHooked || !s.clock) return;
  int64_t target = static_cast<int64_t>(s.clock->Milliseconds()) * Mixer::RATE / 1000;
  if (target > s.audioFramesDone) s.mixer.Mix(nullptr, static_cast<int>(target - s.audioFramesDone));
  s.audioFramesDone = target;
}

int LoadSound(const std::string& path) {
  Mixer::Pcm pcm = Decode(path);
  if (!pcm) return -1;
  int handle = nextSound++;
  sounds[handle] = SoundFile{State().mixer.AddSound(std::move(pcm), IsMusicFile(NativePath(path))), NativePath(path)};
  return handle;
}

int LoadSoundDeferred(const std::string& path) {
  if (!State().audioOpen) return -1;
  const std::string native = NativePath(path);
  const FileStamp stamp = GameFileStamp(native);
  if (!stamp.Exists()) return -1;
  // Decoded already (the catalogue's reload): as LoadSound.
  auto it = decodedFiles.find(native);
  if (it != decodedFiles.end() && it->second.pcm && it->second.stamp == stamp) return LoadSound(path);
  int handle = nextSound++;
  sounds[handle] = SoundFile{State().mixer.AddSound(nullptr, IsMusicFile(native)), native, true};
  return handle;
}

int DecodeDeferredSounds() {
  if (!State().audioOpen) return -1;
  for (auto& entry : sounds) Ready(entry.second);
  return 0;
}

int PlaySound(int sound, PlayType type, bool fromStart) {
  SoundFile* f = Find(sound);
  if (!f) return -1;
  Ready(*f);
  PlatformState& s = State();
  s.mixer.Play(f->mixerId, type == PLAY_LOOP, fromStart);
  s.startedSounds.push_back(f->path);
  if (type == PLAY_NORMAL) WaitUntilSilent(f->mixerId);
  return 0;
}

int StopSound(int sound) {
  const SoundFile* f = Find(sound);
  if (!f) return -1;
  State().mixer.Stop(f->mixerId);
  return 0;
}

int IsSoundPlaying(int sound) {
  const SoundFile* f = Find(sound);
  if (!f) return -1;
  return State().mixer.IsPlaying(f->mixerId) ? 1 : 0;
}

int SetSoundVolume(int volume, int sound) {
  const SoundFile* f = Find(sound);
  if (!f) return -1;
  State().mixer.SetVolume(f->mixerId, volume);
  return 0;
}

int GetSoundVolume(int sound) {
  const SoundFile* f = Find(sound);
  return f ? State().mixer.Volume(f->mixerId) : -1;
}

int SetSoundPosition(int samples, int sound) {
  const SoundFile* f = Find(sound);
  if (!f) return -1;
  State().mixer.SetPosition(f->mixerId, samples);
  return 0;
}

int GetSoundPosition(int sound) {
  const SoundFile* f = Find(sound);
  if (!f) return -1;
  return static_cast<int>(State().mixer.Position(f->mixerId));
}

int SetSoundLoopPositionMs(int ms, int sound) {
  const SoundFile* f = Find(sound);
  if (!f) return -1;
  State().mixer.SetLoopStart(f->mixerId, static_cast<int64_t>(ms) * Mixer::RATE / 1000);
  return 0;
}

int DeleteSound(int sound) {
  auto it = sounds.find(sound);
  if (it == sounds.end()) return -1;
  State().mixer.RemoveSound(it->second.mixerId);
  sounds.erase(it);
  filesLetGo = true;
  return 0;
}

int DeleteAllSounds() {
  for (auto& entry : sounds) State().mixer.RemoveSound(entry.second.mixerId);
  sounds.clear();
  StopMusic();
  filesLetGo = true;
  return 0;
}

int PreloadSounds(const std::vector<std::string>& paths) {
  std::set<std::string> wanted;
  for (const std::string& path : paths)
    if (!path.empty()) wanted.insert(NativePath(path));
  for (auto& entry : decodedFiles) {
    const bool keep = wanted.count(entry.first) != 0;
    if (entry.second.wanted && !keep) filesLetGo = true;  // it may go at the next flip
    entry.second.wanted = keep;
    if (!keep) entry.second.decoding.reset();
  }
  for (const std::string& native : wanted) {
    DecodedFile& file = decodedFiles[native];
    file.wanted = true;
    if (!file.pcm) file.tried = false;  // the next wait tries it (again)
  }
  return 0;
}

int PlayMusic(const std::string& path, PlayType type) {
  StopMusic();
  Mixer::Pcm pcm = Decode(path);
  if (!pcm) return -1;
  PlatformState& s = State();
  musicId = s.mixer.AddSound(std::move(pcm), true);
  musicPath = NativePath(path);
  s.mixer.Play(musicId, type == PLAY_LOOP, true);
  s.startedSounds.push_back(musicPath);
  if (type == PLAY_NORMAL) WaitUntilSilent(musicId);
  return 0;
}

int StopMusic() {
  if (musicId != 0) {
    State().mixer.RemoveSound(musicId);
    filesLetGo = true;
  }
  musicId = 0;
  musicPath.clear();
  return 0;
}

int IsMusicPlaying() { return musicId != 0 && State().mixer.IsPlaying(musicId) ? 1 : 0; }

std::vector<std::string> TakeStartedSounds() {
  std::vector<std::string> out;
  out.swap(State().startedSounds);
  return out;
}

}  // namespace platform
