/*
 * Keeps a table of sounds, each with a fixed set of playback slots, and sums the active slots into
 * 16-bit output. Play claims a slot and Mix moves its position on; Stop saves the newest slot's
 * position in the sound, so a later Play can resume there. Find, Fill and Newest take no lock,
 * because their callers already hold it. The mutex is not recursive, so a public method must not
 * call another one.
 */
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

const Mixer::Voice* Mixer::Newest(const Sound& s) {
  const Voice* newest = nullptr;
  for (const Voice& v : s.voices)
    if (v.active && (!newest || v.started > newest->started)) newest = &v;
  return newest;
}

Mixer::Sound* Mixer::Find(int id) {
  auto it = sounds_.find(id);
  return it == sounds_.end() ? nullptr : &it->second;
}

const Mixer::Sound* Mixer::Find(int id) const {
  auto it = sounds_.find(id);
  return it == sounds_.end() ? nullptr : &it->second;
}

void Mixer::Fill(Sound& s, Pcm pcm) {
  // Two samples make a frame: 6 samples give a length of 3. The size is read before the move
  // empties pcm. Null samples give length 0, which Play refuses to start.
  s.length = pcm ? static_cast<int64_t>(pcm->size() / 2) : 0;
  s.pcm = std::move(pcm);
}

int Mixer::AddSound(Pcm pcm, bool music) {
  std::lock_guard<std::mutex> guard(lock_);
  // Ids are not reused after a removal, so a stale id finds nothing rather than another sound.
  int id = nextId_++;
  Sound& s = sounds_[id];
  s.music = music;
  Fill(s, std::move(pcm));
  return id;
}

void Mixer::SetGroupGains(float music, float effects) {
  std::lock_guard<std::mutex> guard(lock_);
  musicGain_ = std::clamp(music, 0.0f, 1.0f);
  effectsGain_ = std::clamp(effects, 0.0f, 1.0f);
}

int16_t Mixer::Limit(float sample) {
  const float magnitude = std::fabs(sample);
  if (magnitude <= LIMIT_KNEE) return static_cast<int16_t>(std::lrint(sample));
  // Slope 1 at the knee, so the bend starts without a kink; tanh never
  // reaches 1, so the ceiling is never reached either.
  constexpr float ROOM = LIMIT_CEILING - LIMIT_KNEE;
  // With a knee of 22000 and a room of 10000, a sample of 32000 gives 22000 + 10000 * tanh(1),
  // about 29616.
  const float bent = LIMIT_KNEE + ROOM * std::tanh((magnitude - LIMIT_KNEE) / ROOM);
  const float limited = std::min(bent, static_cast<float>(LIMIT_CEILING));
  return static_cast<int16_t>(std::lrint(sample < 0 ? -limited : limited));
}

void Mixer::SetSamples(int id, Pcm pcm) {
  std::lock_guard<std::mutex> guard(lock_);
  if (Sound* s = Find(id)) Fill(*s, std::move(pcm));
}

void Mixer::RemoveSound(int id) {
  std::lock_guard<std::mutex> guard(lock_);
  sounds_.erase(id);
}

void Mixer::RemoveAll() {
  std::lock_guard<std::mutex> guard(lock_);
  sounds_.clear();
}

bool Mixer::Has(int id) const {
  std::lock_guard<std::mutex> guard(lock_);
  return sounds_.count(id) != 0;
}

void Mixer::Play(int id, bool loop, bool fromStart) {
  std::lock_guard<std::mutex> guard(lock_);
  Sound* found = Find(id);
  if (!found) return;
  Sound& s = *found;
  if (s.length == 0) return;
  if (fromStart) s.position = 0;
  // The first free slot wins; with none free, the lowest serial does: serials 7, 5, 6 give up the
  // second slot.
  Voice* voice = &s.voices[0];
  for (Voice& v : s.voices) {
    if (!v.active) {
      voice = &v;
      break;
    }
    if (v.started < voice->started) voice = &v;
  }
  voice->active = true;
  voice->loop = loop;
  // SetPosition sets no upper bound, so a position at or past the end starts from 0 here.
  voice->pos = s.position < s.length ? s.position : 0;
  voice->started = ++playSerial_;
}

void Mixer::Stop(int id) {
  std::lock_guard<std::mutex> guard(lock_);
  Sound* found = Find(id);
  if (!found) return;
  Sound& s = *found;
  // Read before the slots are cleared, since Newest sees only active ones. With none playing, the
  // stored position stays.
  if (const Voice* newest = Newest(s)) s.position = newest->pos;
  for (Voice& v : s.voices) v.active = false;
}

bool Mixer::IsPlaying(int id) const {
  std::lock_guard<std::mutex> guard(lock_);
  const Sound* s = Find(id);
  if (!s) return false;
  for (const Voice& v : s->voices)
    if (v.active) return true;
  return false;
}

void Mixer::SetVolume(int id, int volume) {
  std::lock_guard<std::mutex> guard(lock_);
  if (Sound* s = Find(id)) s->volume = std::clamp(volume, 0, 255);
}

int Mixer::Volume(int id) const {
  std::lock_guard<std::mutex> guard(lock_);
  const Sound* s = Find(id);
  return s ? s->volume : -1;
}

void Mixer::SetPosition(int id, int64_t frame) {
  std::lock_guard<std::mutex> guard(lock_);
  // Only a later Play uses this; playbacks already running keep their own positions.
  if (Sound* s = Find(id)) s->position = std::max<int64_t>(0, frame);
}

int64_t Mixer::Position(int id) const {
  std::lock_guard<std::mutex> guard(lock_);
  const Sound* s = Find(id);
  if (!s) return 0;
  const Voice* newest = Newest(*s);
  return newest ? newest->pos : s->position;
}

void Mixer::SetLoopStart(int id, int64_t frame) {
  std::lock_guard<std::mutex> guard(lock_);
  if (Sound* s = Find(id)) s->loopStart = std::max<int64_t>(0, frame);
}

int64_t Mixer::RemainingFrames(int id) const {
  std::lock_guard<std::mutex> guard(lock_);
  const Sound* s = Find(id);
  if (!s) return 0;
  // The longest remainder counts, not the sum: 100 and 400 frames left give 400.
  int64_t remaining = 0;
  for (const Voice& v : s->voices)
    if (v.active && !v.loop) remaining = std::max(remaining, s->length - v.pos);
  return remaining;
}

void Mixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> guard(lock_);
  // Summing in float lets loud sounds pass the 16-bit range until Limit bends the total.
  if (out) accum_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  for (auto& entry : sounds_) {
    Sound& s = entry.second;
    const float gain = (s.music ? musicGain_ : effectsGain_) * static_cast<float>(s.volume) / 255.0f;
    // A loop start beyond the end would never be reached: loop the whole sound.
    int64_t loopStart = s.loopStart < s.length ? s.loopStart : 0;
    for (Voice& v : s.voices) {
      int done = 0;
      // One call may wrap a loop repeatedly: length 100, loop start 40, position 90 and 200 frames
      // take 10, 60, 60, 60, then 10, ending at 50.
      while (v.active && done < frames) {
        int64_t take = std::min<int64_t>(frames - done, s.length - v.pos);
        if (out) {
          const int16_t* src = s.pcm->data() + v.pos * 2;
          float* dst = accum_.data() + static_cast<size_t>(done) * 2;
          for (int64_t i = 0; i < take * 2; ++i) dst[i] += static_cast<float>(src[i]) * gain;
        }
        v.pos += take;
        done += static_cast<int>(take);
        if (v.pos >= s.length) {
          if (v.loop) {
            v.pos = loopStart;
          } else {
            v.active = false;
            // A playback that runs out rewinds the sound, whereas Stop keeps its place.
            s.position = 0;
          }
        }
      }
    }
  }
  if (out)
    for (size_t i = 0; i < accum_.size(); ++i)
      out[i] = Limit(accum_[i]);
}

}  // namespace platform
