/*
 * Turns the text of the settings file into a PlayerSettings and back, and puts one into use.
 * LoadPlayerSettings reads a bounded piece of the file and hands it to ParsePlayerSettings, where
 * TakeEntry sorts entries into fields, kept lines and problem notes; FormatPlayerSettings rebuilds
 * the whole text for SavePlayerSettings. Loading leaves appliedPlayerSettings alone, so the result
 * has to go through ApplyPlayerSettings before it takes effect.
 */
#include "input/player_settings.h"

#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "shell/atomic_file.h"
#include "shell/ini_reader.h"

PlayerSettings appliedPlayerSettings;

namespace {

// A handful of short lines: a damaged, huge file is not read whole.
constexpr std::streamsize MAX_FILE_BYTES = 64 * 1024;

// A whole decimal number from low to high, nothing else.
bool ReadNumber(const std::string& text, int low, int high, int& out) {
  // Six digits at most keep the value below 1000000, so the int cannot overflow; "0000100" is
  // refused for its length although it means 100.
  if (text.empty() || text.size() > 6) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

void TakeEntry(PlayerSettings& settings, const std::string& section, const std::string& key,
               const std::string& text) {
  int number = 0;
  auto note = [&](const char* range, const std::string& fallback) {
    settings.problems.push_back(key + " = " + text + " is not " + range + "; " + fallback + " is used");
  };
  // No return here: the entry also lands in `others`, with or without a section, and that is how
  // FormatPlayerSettings writes it back, since it does not look at archiveKey.
  if (key == "archive_key") settings.archiveKey = text;
  // A known name inside a section is kept but not read: music_volume under [x] leaves musicVolume
  // as it was.
  if (!section.empty()) {
    settings.others.push_back({section, key, text});
  } else if (key == "music_volume" || key == "effects_volume") {
    int& volume = key == "music_volume" ? settings.musicVolume : settings.effectsVolume;
    const bool good = ReadNumber(text, 0, MAX_VOLUME, number);
    volume = good ? number : MAX_VOLUME;
    if (!good) note("a number from 0 to 100", std::to_string(MAX_VOLUME));
  } else if (key == "integer_scaling" || key == "reduce_flashing") {
    bool& flag = key == "integer_scaling" ? settings.integerScaling : settings.reduceFlashing;
    const bool good = ReadNumber(text, 0, 1, number);
    flag = good && number == 1;
    if (!good) note("0 or 1", "0");
  } else {
    settings.others.push_back({"", key, text});
  }
}

}  // namespace

PlayerSettings ParsePlayerSettings(const std::string& text) {
  PlayerSettings settings;
  // Reading stops at the first zero byte; what follows it is not read.
  const int badLine = ReadIni(text, [&settings](const std::string& section, const std::string& key,
                                                const std::string& value) { TakeEntry(settings, section, key, value); });
  if (badLine > 0) settings.problems.push_back("line " + std::to_string(badLine) + " is not a \"key = value\" line");
  return settings;
}

std::string FormatPlayerSettings(const PlayerSettings& settings) {
  std::string out = "music_volume = " + std::to_string(settings.musicVolume) + "\n" +
                    "effects_volume = " + std::to_string(settings.effectsVolume) + "\n" +
                    "integer_scaling = " + (settings.integerScaling ? "1" : "0") + "\n" +
                    "reduce_flashing = " + (settings.reduceFlashing ? "1" : "0") + "\n";
  // Keys of no section first, since a section runs to the file's end.
  for (const auto& other : settings.others)
    if (other.section.empty()) out += other.name + " = " + other.value + "\n";
  std::string section;
  for (const auto& other : settings.others) {
    if (other.section.empty()) continue;
    // A header is written when the section differs from that of the entry before: a, a, b, a gives
    // [a], [b], [a], which keeps the order.
    if (other.section != section) out += "[" + (section = other.section) + "]\n";
    out += other.name + " = " + other.value + "\n";
  }
  return out;
}

PlayerSettings LoadPlayerSettings(const std::string& path) {
  // A FIFO or a device in its place would block or never end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return PlayerSettings{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return PlayerSettings{};
  std::string text(static_cast<size_t>(MAX_FILE_BYTES), '\0');
  in.read(&text[0], MAX_FILE_BYTES);
  // A file shorter than the buffer makes read fail, yet gcount still holds the bytes that arrived;
  // without this cut the text would end in zero bytes.
  text.resize(static_cast<size_t>(in.gcount()));
  PlayerSettings settings = ParsePlayerSettings(text);
  // Exactly 65536 bytes add no note, one more does. The note must follow the parse, which starts
  // with an empty list.
  if (in.peek() != std::char_traits<char>::eof())
    settings.problems.push_back("the file is longer than " + std::to_string(MAX_FILE_BYTES) +
                                " bytes; the rest is not read");
  return settings;
}

bool SavePlayerSettings(const PlayerSettings& settings, const std::string& path) {
  return WriteFileAtomically(path, FormatPlayerSettings(settings));
}

void ApplyPlayerSettings(const PlayerSettings& settings) {
  appliedPlayerSettings = settings;
  appliedPlayerSettings.problems.clear();
  platform::SetVolumes(settings.musicVolume, settings.effectsVolume);
  platform::SetIntegerScaling(settings.integerScaling);
}
