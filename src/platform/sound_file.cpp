// Which decoder a file gets goes by its first bytes, not its name: a RIFF
// WAVE header, or an ID3 tag or MPEG frame sync for MP3. Anything else is
// refused rather than handed to the MP3 decoder, which would find frames in
// noise.
#include "platform/sound_file.h"

#include <SDL.h>
#include <mpg123.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Samples of any format SDL knows, converted to the mixer's in the buffer
// the mixer keeps (SDL converts in place, in up to len_mult times the room).
Mixer::Pcm ToMixerFormat(const Uint8* samples, size_t bytes, SDL_AudioFormat format, int channels, int rate) {
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2, Mixer::RATE);
  if (needed < 0) return nullptr;
  bytes -= bytes % static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  const size_t room = needed == 1 ? bytes * static_cast<size_t>(cvt.len_mult) : bytes;
  auto pcm = std::make_shared<std::vector<int16_t>>((room + 1) / 2);
  if (bytes > 0) std::memcpy(pcm->data(), samples, bytes);
  if (needed == 1 && bytes > 0) {
    cvt.buf = reinterpret_cast<Uint8*>(pcm->data());
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) < 0) return nullptr;
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  // Whole stereo frames only.
  pcm->resize(bytes / 4 * 2);
  pcm->shrink_to_fit();
  return pcm;
}

Mixer::Pcm DecodeWav(const std::string& path) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) return nullptr;
  Mixer::Pcm pcm = ToMixerFormat(buffer, length, format.format, format.channels, format.freq);
  SDL_FreeWAV(buffer);
  return pcm;
}

Mixer::Pcm DecodeMp3(const std::string& path) {
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &error), mpg123_delete);
  if (!handle) return nullptr;
  mpg123_handle* h = handle.get();
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_open(h, path.c_str()) != MPG123_OK || mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK)
    return nullptr;
  // The first frame's format holds for the whole file: a stream that changes
  // it midway is refused.
  mpg123_format_none(h);
  if (mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) return nullptr;
  std::vector<Uint8> samples;
  unsigned char chunk[16384];
  for (;;) {
    size_t got = 0;
    const int result = mpg123_read(h, chunk, sizeof chunk, &got);
    samples.insert(samples.end(), chunk, chunk + got);
    if (result == MPG123_DONE) break;
    if (result == MPG123_NEW_FORMAT) {
      long nowRate = 0;
      int nowChannels = 0;
      if (mpg123_getformat(h, &nowRate, &nowChannels, &encoding) != MPG123_OK || nowRate != rate ||
          nowChannels != channels)
        return nullptr;
    } else if (result != MPG123_OK) {
      return nullptr;
    }
  }
  mpg123_close(h);
  return ToMixerFormat(samples.data(), samples.size(), AUDIO_S16SYS, channels, static_cast<int>(rate));
}

bool LooksLikeMp3(const unsigned char* head, size_t got) {
  if (got >= 3 && std::memcmp(head, "ID3", 3) == 0) return true;
  return got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

}  // namespace

Mixer::Pcm DecodeSoundFile(const std::string& path) {
  unsigned char head[12] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
    return DecodeWav(path);
  if (LooksLikeMp3(head, got)) return DecodeMp3(path);
  return nullptr;
}

}  // namespace platform
