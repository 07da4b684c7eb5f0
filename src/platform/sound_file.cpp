// Which decoder a file gets goes by its first bytes, not its name: a RIFF
// WAVE header, or an ID3 tag or MPEG frame sync for MP3. Anything else is
// refused rather than handed to the MP3 decoder, which would find frames in
// noise.
#include "platform/sound_file.h"

#include <SDL.h>
#include <mpg123.h>

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/game_files.h"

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

Mixer::Pcm DecodeWav(const std::string& bytes) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source || !SDL_LoadWAV_RW(source, 1, &format, &buffer, &length)) return nullptr;
  Mixer::Pcm pcm = ToMixerFormat(buffer, length, format.format, format.channels, format.freq);
  SDL_FreeWAV(buffer);
  return pcm;
}

// libmpg123 reads the file's bytes through these, from memory.
struct MemoryFile {
  const std::string* bytes;
  size_t at;
};

ssize_t ReadMemory(void* handle, void* into, size_t count) {
  auto* file = static_cast<MemoryFile*>(handle);
  const size_t n = std::min(count, file->bytes->size() - file->at);
  std::memcpy(into, file->bytes->data() + file->at, n);
  file->at += n;
  return static_cast<ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(file->at)
                                                                  : static_cast<off_t>(file->bytes->size());
  const off_t to = base + offset;
  if (to < 0 || to > static_cast<off_t>(file->bytes->size())) return -1;
  file->at = static_cast<size_t>(to);
  return to;
}

Mixer::Pcm DecodeMp3(const std::string& bytes) {
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &error), mpg123_delete);
  if (!handle) return nullptr;
  mpg123_handle* h = handle.get();
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  long rate = 0;
  int channels = 0, encoding = 0;
  MemoryFile file{&bytes, 0};
  if (mpg123_replace_reader_handle(h, ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(h, &file) != MPG123_OK || mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK)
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
  // Read whole first: a sound may come from a data archive.
  const std::optional<std::string> bytes = ReadGameFile(path);
  if (!bytes || bytes->size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  const auto* head = reinterpret_cast<const unsigned char*>(bytes->data());
  const size_t got = bytes->size();
  if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
    return DecodeWav(*bytes);
  if (LooksLikeMp3(head, got)) return DecodeMp3(*bytes);
  return nullptr;
}

}  // namespace platform
