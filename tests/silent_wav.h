// A silent 16-bit PCM WAV at 44 100 Hz, for tests that need a sound file.
#pragma once

#include <cstdint>
#include <string>

inline std::string SilentWav(int frames, int channels = 2) {
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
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
  word(44100, 4);
  word(44100 * blockAlign, 4);
  word(blockAlign, 2);
  word(16, 2);
  wav += "data";
  word(bytes, 4);
  return wav + std::string(bytes, '\0');
}
