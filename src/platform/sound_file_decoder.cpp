// Which decoder a file gets goes by its first bytes, not its name: a RIFF
// WAVE header, or an ID3 tag or MPEG frame sync for MP3. Anything else is
// refused rather than handed to the MP3 decoder, which would find frames in
// noise.
#include "platform/sound_file_decoder.h"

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
#include <utility>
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

ssize_t ReadMemory(void* handle, void* into, size_t count) {
  auto* file = static_cast<SoundFileDecoder::Memory*>(handle);
  const size_t n = std::min(count, file->bytes->size() - file->at);
  std::memcpy(into, file->bytes->data() + file->at, n);
  file->at += n;
  return static_cast<ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
  auto* file = static_cast<SoundFileDecoder::Memory*>(handle);
  const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(file->at)
                                                                  : static_cast<off_t>(file->bytes->size());
  const off_t to = base + offset;
  if (to < 0 || to > static_cast<off_t>(file->bytes->size())) return -1;
  file->at = static_cast<size_t>(to);
  return to;
}

bool LooksLikeWav(const std::string& file) {
  return file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 && std::memcmp(file.data() + 8, "WAVE", 4) == 0;
}

bool LooksLikeMp3(const std::string& file) {
  if (file.compare(0, 3, "ID3") == 0) return true;
  return file.size() >= 2 && static_cast<unsigned char>(file[0]) == 0xFF &&
         (static_cast<unsigned char>(file[1]) & 0xE0) == 0xE0;
}

}  // namespace

SoundFileDecoder::SoundFileDecoder(std::string path) : path_(std::move(path)) {}

SoundFileDecoder::~SoundFileDecoder() {
  if (mp3_) mpg123_delete(mp3_);
}

void SoundFileDecoder::Open() {
  opened_ = true;
  // Read whole first: a sound may come from a data archive.
  std::optional<std::string> bytes = ReadGameFile(path_);
  if (!bytes || bytes->size() > static_cast<size_t>(INT32_MAX)) return Finish(nullptr);
  bytes_ = std::move(*bytes);
  if (LooksLikeWav(bytes_)) return Finish(DecodeWav(std::move(bytes_)));
  if (!LooksLikeMp3(bytes_)) return Finish(nullptr);
  int error = MPG123_OK;
  mp3_ = mpg123_new(nullptr, &error);
  if (!mp3_) return Finish(nullptr);
  mpg123_param(mp3_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  int encoding = 0;
  if (mpg123_replace_reader_handle(mp3_, ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(mp3_, &memory_) != MPG123_OK ||
      mpg123_getformat(mp3_, &rate_, &channels_, &encoding) != MPG123_OK)
    return Finish(nullptr);
  // The first frame's format holds for the whole file: a stream that changes
  // it midway is refused.
  mpg123_format_none(mp3_);
  if (mpg123_format(mp3_, rate_, channels_, MPG123_ENC_SIGNED_16) != MPG123_OK) return Finish(nullptr);
  // Room for the whole piece as the file's length promises it (an estimate
  // from its size, a little short at times: so a margin), so that the
  // samples are neither moved while they grow nor copied at the end. A
  // damaged header is not believed past 64 bytes of samples a byte of file.
  const off_t promised = mpg123_length(mp3_);
  if (promised > 0 && Playable(static_cast<int>(rate_), channels_, 2, static_cast<size_t>(promised) * 2)) {
    const size_t values = static_cast<size_t>(promised) * static_cast<size_t>(channels_);
    samples_.reserve(std::min(values + values / 64 + SLICE_BYTES, bytes_.size() * 32));
  }
}

bool SoundFileDecoder::Step() {
  if (finished_) return true;
  if (!opened_) {
    Open();
    return finished_;
  }
  const size_t had = samples_.size();
  samples_.resize(had + SLICE_BYTES / 2);
  size_t got = 0;
  const int result = mpg123_read(mp3_, reinterpret_cast<unsigned char*>(samples_.data() + had), SLICE_BYTES, &got);
  samples_.resize(had + got / 2);
  const size_t bytes = samples_.size() * 2;
  // Too long a piece is refused before it is decoded to the end.
  if (!Playable(static_cast<int>(rate_), channels_, 2, bytes)) {
    Finish(nullptr);
  } else if (result == MPG123_DONE || result == MPG123_NEED_MORE) {
    mpg123_close(mp3_);
    if (rate_ == Mixer::RATE && channels_ == 2) {
      // Already the mixer's format: the samples are kept as they are.
      samples_.resize(samples_.size() / 2 * 2);
      if (samples_.capacity() - samples_.size() > samples_.size() / 8) samples_.shrink_to_fit();
      Finish(std::make_shared<std::vector<int16_t>>(std::move(samples_)));
    } else {
      Finish(ToMixerFormat(reinterpret_cast<const Uint8*>(samples_.data()), bytes, AUDIO_S16SYS, channels_,
                           static_cast<int>(rate_)));
    }
  } else if (result == MPG123_NEW_FORMAT) {
    long nowRate = 0;
    int nowChannels = 0, encoding = 0;
    if (mpg123_getformat(mp3_, &nowRate, &nowChannels, &encoding) != MPG123_OK || nowRate != rate_ ||
        nowChannels != channels_)
      Finish(nullptr);
  } else if (result != MPG123_OK) {
    Finish(nullptr);
  }
  return finished_;
}

void SoundFileDecoder::Finish(Mixer::Pcm pcm) {
  finished_ = true;
  pcm_ = std::move(pcm);
  if (mp3_) mpg123_delete(mp3_);
  mp3_ = nullptr;
  std::string().swap(bytes_);
  std::vector<int16_t>().swap(samples_);
}

Mixer::Pcm SoundFileDecoder::Take() {
  while (!Step()) {
  }
  return pcm_;
}

Mixer::Pcm DecodeSoundFile(const std::string& path) { return SoundFileDecoder(path).Take(); }

}  // namespace platform
