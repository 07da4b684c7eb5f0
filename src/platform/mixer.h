// Mixes every playing sound into the output, or just moves the playbacks on
// when there is no output (headless runs follow the virtual clock with it).
//
// Sounds are 16-bit stereo at 44 100 Hz, the device format. Each sound has
// room for three playbacks at once, a volume (0-255, linear), a position that
// a new playback can start from, and a loop restart position for looped
// playbacks. The mixer is called from the audio thread as well as the game
// thread, so every entry point takes its lock.
//
// Each sound is music or an effect, and each of the two has a gain of its
// own (the players' volumes). The sum never clips: below LIMIT_KNEE it
// passes untouched, above it is bent smoothly towards LIMIT_CEILING, which
// stays under full scale however many loud sounds meet.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

class Mixer {
 public:
  static constexpr int RATE = 44100;
  static constexpr int VOICES_PER_SOUND = 3;
  using Pcm = std::shared_ptr<const std::vector<int16_t>>;  // interleaved stereo

  static constexpr int LIMIT_KNEE = 22000;
  static constexpr int LIMIT_CEILING = 32000;
  // The game's full volume: room under full scale for several loud sounds
  // at once before the limiter has to bend anything.
  static constexpr float HEADROOM = 0.8f;

  // music: the sound plays at the music gain, else at the effects gain.
  int AddSound(Pcm pcm, bool music = false);
  // Gives a sound added without samples (a deferred load) its samples.
  void SetSamples(int id, Pcm pcm);
  void RemoveSound(int id);
  void RemoveAll();
  bool Has(int id) const;

  // Starts a playback at the sound's position (0 when fromStart); a fourth
  // playback takes over the oldest one.
  void Play(int id, bool loop, bool fromStart);
  // Stops every playback; the sound remembers where the newest one was.
  void Stop(int id);
  bool IsPlaying(int id) const;
  void SetVolume(int id, int volume);
  // 0-255, or -1 for an unknown id.
  int Volume(int id) const;
  void SetPosition(int id, int64_t frame);
  int64_t Position(int id) const;
  void SetLoopStart(int id, int64_t frame);
  // Frames until every non-looping playback of the sound has ended (0 if none).
  int64_t RemainingFrames(int id) const;

  // Gains of the two groups, 0-1 (both 1 at first).
  void SetGroupGains(float music, float effects);

  // Adds `frames` stereo frames of every playback into out (which may be
  // null: then playbacks only move on).
  void Mix(int16_t* out, int frames);

 private:
  struct Voice {
    bool active = false;
    bool loop = false;
    int64_t pos = 0;
    uint64_t started = 0;
  };
  struct Sound {
    Pcm pcm;
    int64_t length = 0;  // frames
    int volume = 255;
    bool music = false;
    int64_t position = 0;
    int64_t loopStart = 0;
    std::array<Voice, VOICES_PER_SOUND> voices;
  };

  // One mixed sample as it goes out: untouched below the knee, bent under
  // the ceiling above it.
  static int16_t Limit(float sample);

  // Gives a sound its samples and their length; the caller holds the lock.
  static void Fill(Sound& s, Pcm pcm);
  // The sound of an id, or null; the caller holds the lock.
  Sound* Find(int id);
  const Sound* Find(int id) const;
  // The playback started last, or null when none is playing.
  static const Voice* Newest(const Sound& s);

  mutable std::mutex lock_;
  std::unordered_map<int, Sound> sounds_;
  int nextId_ = 1;
  uint64_t playSerial_ = 0;
  float musicGain_ = 1.0f;
  float effectsGain_ = 1.0f;
  std::vector<float> accum_;
};

}  // namespace platform
