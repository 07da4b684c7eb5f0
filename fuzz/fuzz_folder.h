// The scratch game folder the reader fuzzers work in: a fresh temporary
// folder made the working directory on the headless platform, holding a
// 20 x 15 map "fuzz" of open air with its metadata, the chipset "fuzz"
// (every chip SPACE, a script that decides none), an event script that does
// nothing and a short silent sound. Each fuzzer writes its input over one
// file there and reads it back through the game's own reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace fuzz {

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The bytes of an FMF map of open air, five 8-bit layers, no markers.
inline std::string OpenAirFmf(uint32_t width, uint32_t height) {
  std::string fmf = "FMF_";
  auto put32 = [&fmf](uint32_t v) {
    for (int i = 0; i < 4; ++i) fmf += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(width * height * 5);
  put32(width);
  put32(height);
  fmf += std::string("\x20\x20\x05\x08", 4);
  return fmf + std::string(width * height * 4, '\0') + std::string(width * height, '\xff');
}

// A silent 16-bit stereo WAV of this many frames at 44 100 Hz.
inline std::string SilentWav(uint32_t frames) {
  std::string wav = "RIFF";
  auto word = [&wav](uint32_t v, int size) {
    for (int i = 0; i < size; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  word(36 + frames * 4, 4);
  wav += "WAVEfmt ";
  word(16, 4);
  word(1, 2);
  word(2, 2);
  word(44100, 4);
  word(44100 * 4, 4);
  word(4, 2);
  word(16, 2);
  wav += "data";
  word(frames * 4, 4);
  return wav + std::string(frames * 4, '\0');
}

// Makes the folder (once per process) and starts the headless platform.
inline void EnterScratchFolder(const std::string& name) {
  namespace fs = std::filesystem;
  static bool made = false;
  if (made) return;
  made = true;
  const fs::path folder = fs::temp_directory_path() / ("kavun_fuzz_" + name);
  fs::remove_all(folder);
  for (const char* sub : {"map", "chipset", "img", "bgm", "snd"}) fs::create_directories(folder / sub);
  fs::current_path(folder);
  std::string table;
  for (int chip = 0; chip < 256; ++chip) table += chip % 16 == 15 ? "SPACE\n" : "SPACE,";
  WriteFile("chipset/fuzz.csv", table);
  WriteFile("chipset/fuzz.lua", "function UseLua(chip) return false end\n");
  WriteFile("map/fuzz.fmf", OpenAirFmf(20, 15));
  WriteFile("map/fuzz.txt", "CHIPSET=fuzz BGM=bgm\\fuzz_music.txt");
  WriteFile("bgm/fuzz_music.txt", "filename=bgm\\fuzz.wav\nstarttime=10\nlooptime=5\nplaytype=DX_PLAYTYPE_LOOP\n");
  WriteFile("bgm/fuzz.wav", SilentWav(4410));
  WriteFile("event.lua", "function Do() end\n");
  platform::PlatformOptions options;
  options.headless = true;
  options.noRender = true;
  platform::Configure(options);
  platform::Init();
}

// Chipset names a metadata or stage input may use: a chipset whose script
// is missing ends the game by design (a box, then exit), which a fuzzer
// would count as a crash. Only "fuzz" has a script here.
inline bool NamesOnlyTheScratchChipset(const std::string& text) {
  for (size_t at = text.find("CHIPSET="); at != std::string::npos; at = text.find("CHIPSET=", at + 1)) {
    size_t end = text.find_first_of(" \t\n\r\f\v", at);
    if (text.compare(at, end == std::string::npos ? std::string::npos : end - at, "CHIPSET=fuzz") != 0) return false;
  }
  return true;
}

}  // namespace fuzz
