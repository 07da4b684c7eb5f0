// The players' own settings, kept in kavun.ini beside config.ini: the
// music and effects volumes, sharp (integer) scaling of the picture, and
// fewer flashes for players who are sensitive to them.
//
// kavun.ini: "key = value" lines (read by ReadIni, so sections, comments
// and spaces around the "=" are allowed):
//   music_volume     0-100, per cent (default 100)
//   effects_volume   0-100, per cent (default 100)
//   integer_scaling  0 or 1: the picture grows by whole steps only (default 0)
//   reduce_flashing  0 or 1: at most three big flashes a second (default 0)
//   archive_key      the password of the data archives (img.bin ...), in
//                    any section; none by default
// A missing file gives the defaults. A value out of range or not a number
// gives that key's default and a note in `problems`. Keys the game does not
// know are kept and written back as they were, section and all, so a newer
// or an older game can share the file.
#pragma once

#include <string>
#include <vector>

const char* const PLAYER_SETTINGS_FILE = "kavun.ini";
constexpr int MAX_VOLUME = 100;
// The options page moves a volume by this much: a step a player can hear.
constexpr int VOLUME_STEP = 10;

struct PlayerSettings {
  int musicVolume = MAX_VOLUME;
  int effectsVolume = MAX_VOLUME;
  bool integerScaling = false;
  bool reduceFlashing = false;
  // Read for the data archives, and kept for the rewrite with the others.
  std::string archiveKey;

  // A line of the file the game does not read, kept for the rewrite.
  struct OtherEntry {
    std::string section, name, value;
  };
  std::vector<OtherEntry> others;
  // What was wrong with the file as read, one sentence each.
  std::vector<std::string> problems;

  bool SameChoices(const PlayerSettings& o) const {
    return musicVolume == o.musicVolume && effectsVolume == o.effectsVolume && integerScaling == o.integerScaling &&
           reduceFlashing == o.reduceFlashing;
  }
};

// The settings in use (what the options last applied, or start-up).
extern PlayerSettings appliedPlayerSettings;

// Reads the text of a kavun.ini.
PlayerSettings ParsePlayerSettings(const std::string& text);
// The text of a kavun.ini: the game's four keys, then the others.
std::string FormatPlayerSettings(const PlayerSettings& settings);
// Reads path; a missing file gives the defaults with no problem noted.
PlayerSettings LoadPlayerSettings(const std::string& path = PLAYER_SETTINGS_FILE);
// Replaces path whole (see atomic_file.h). False when it cannot be written.
bool SavePlayerSettings(const PlayerSettings& settings, const std::string& path = PLAYER_SETTINGS_FILE);
// Makes them the settings in use: the volumes and the scaling go to the
// platform at once, the flashing to the effects that read it.
void ApplyPlayerSettings(const PlayerSettings& settings);
