// Which decoder a file gets goes by its first bytes, not its name: a RIFF
// WAVE header, or an ID3 tag or MPEG frame sync for MP3. Anything else is
// refused rather than handed to the MP3 decoder, which would find frames in
// noise.
#include "platform/sound_file.h"

#include <SDL.h>
#include <mpg123.h>

#include <sys/types.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/game_files.h"

namespace platform {
namespace {

// Music longer than this is refused as damaged: decoded whole, a quarter of
// an hour of stereo already takes 160 MB.
constexpr double MAX_SECONDS = 15 * 60;
// Sample rates the converter is given: far below these it would need to
// stretch every sample thousands of times (a 1 Hz file aborts it).
constexpr int MIN_RATE = 4000;
constexpr int MAX_RATE = 384000;
constexpr int MAX_CHANNELS = 8;

bool Playable(int rate, int channels, size_t bytesPerSample, size_t bytes) {
  if (rate < MIN_RATE || rate > MAX_RATE || channels < 1 || channels > MAX_CHANNELS || bytesPerSample == 0) return false;
  return static_cast<double>(bytes) / (bytesPerSample * static_cast<size_t>(channels)) / rate <= MAX_SECONDS;
}

// Samples of any format SDL knows, converted to the mixer's in the buffer
// the mixer keeps (SDL converts in place, in up to len_mult times the room).
Mixer::Pcm ToMixerFormat(const Uint8* samples, size_t bytes, SDL_AudioFormat format, int channels, int rate) {
  const size_t sampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
  if (!Playable(rate, channels, sampleBytes, bytes)) return nullptr;
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2, Mixer::RATE);
  if (needed < 0) return nullptr;
  bytes -= bytes % (sampleBytes * static_cast<size_t>(channels));
  const size_t room = needed == 1 ? bytes * static_cast<size_t>(cvt.len_mult) : bytes;
  // SDL counts the buffer in an int.
  if (room > static_cast<size_t>(INT_MAX)) return nullptr;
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

uint32_t ReadLe32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return value;
}

void WriteLe32(std::string& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// SDL takes a chunk's length at its word and asks for that much memory
// before it reads: a damaged length (4 GB in a file of a few bytes) is cut
// to what the file holds.
void FitChunksToFile(std::string& wav) {
  const size_t size = wav.size();
  if (ReadLe32(wav, 4) > size - 8) WriteLe32(wav, 4, static_cast<uint32_t>(size - 8));
  for (size_t at = 12; at + 8 <= size;) {
    const size_t room = size - at - 8;
    const uint32_t length = ReadLe32(wav, at + 4);
    if (length > room) {
      WriteLe32(wav, at + 4, static_cast<uint32_t>(room));
      break;
    }
    at += 8 + length + (length & 1);
  }
}

Mixer::Pcm DecodeWav(std::string file) {
  FitChunksToFile(file);
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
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
    // Too long a piece is refused before it is decoded to the end.
    if (!Playable(static_cast<int>(rate), channels, 2, samples.size())) return nullptr;
    if (result == MPG123_DONE || result == MPG123_NEED_MORE) break;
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

bool LooksLikeMp3(const std::string& file) {
  if (file.compare(0, 3, "ID3") == 0) return true;
  return file.size() >= 2 && static_cast<unsigned char>(file[0]) == 0xFF &&
         (static_cast<unsigned char>(file[1]) & 0xE0) == 0xE0;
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
  if (LooksLikeMp3(*bytes)) return DecodeMp3(*bytes);
  return nullptr;
}

}  // namespace platform
