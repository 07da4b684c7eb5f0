// A silent PCM WAV (16-bit at 44 100 Hz unless told), for tests that need a
// sound file.
#pragma once

#include <cstdint>
#include <string>

inline std::string SilentWav(int frames, int channels = 2, uint32_t rate = 44100, int bits = 16) {
  const uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
  const uint32_t bytes = static_cast<uint32_t>(frames) * blockAlign;
  std::string wav = "RIFF";
  auto word = [&wav](uint32_t v, int size) {
    for (int i = 0; i < size; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  word(36 + bytes, 4);
  wav += "WAVEfmt ";
  word(16, 4);
  word(1, 2);  // PCM
  word(static_cast<uint32_t>(channels), 2);
  word(rate, 4);
  word(rate * blockAlign, 4);
  word(blockAlign, 2);
  word(static_cast<uint32_t>(bits), 2);
  wav += "data";
  word(bytes, 4);
  // Silence: 0 in 16 bits, the middle value 128 in unsigned 8 bits.
  return wav + std::string(bytes, bits == 8 ? '\x80' : '\0');
}
