/*
 * Builds the whole file in memory, a 44-byte header followed by the samples as little-endian
 * 16-bit values, then writes it in one call.
 */
#include "wav_file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "audio_constants.h"
#include "pcm16.h"

namespace {

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutU16(std::vector<unsigned char>& out, uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WavFile::Write(const std::string& path, const std::vector<float>& samples, int channels) {
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<unsigned char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts the bytes after this field: 4 of WAVE, 24 of the format chunk, 8 of the data chunk's
  // header, then the samples.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, static_cast<uint16_t>(channels));
  PutU32(out, SAMPLE_RATE);
  PutU32(out, SAMPLE_RATE * channels * 2);
  PutU16(out, static_cast<uint16_t>(channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float s : samples) PutU16(out, static_cast<uint16_t>(ToPcm16(s)));

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose stands first so that the file is closed even after a short write; an error while
  // flushing counts as failure too.
  return std::fclose(f) == 0 && ok;
}
