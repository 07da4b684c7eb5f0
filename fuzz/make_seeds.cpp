// Writes the fuzzers' seed corpus: small real files of each kind, taken from
// the game folder the build has just made (maps, metadata, stage files,
// chipset tables, music descriptors, short sound effects) and from the
// repository (replays, scripts), and the settings and record files as the game itself writes them.
//   kavun_fuzz_seeds CORPUS_DIR GAME_DIR SOURCE_DIR
// Each fuzzer reads CORPUS_DIR/<kind>/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/key_config.h"
#include "input/option_settings.h"
#include "input/player_settings.h"
#include "scene/endless_record.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Copies the files of folder whose names end in extension and pass keep.
template <typename Keep>
int CopyFiles(const fs::path& folder, const std::string& extension, const fs::path& to, Keep keep) {
  int copied = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || entry.path().extension() != extension || !keep(name)) continue;
    fs::copy_file(entry.path(), to / name, fs::copy_options::overwrite_existing);
    ++copied;
  }
  return copied;
}

bool IsStageFile(const std::string& name) { return name.rfind("stage", 0) == 0 && name.find('_') == std::string::npos; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kavun_fuzz_seeds CORPUS_DIR GAME_DIR SOURCE_DIR\n");
    return 2;
  }
  const fs::path corpus = argv[1], game = argv[2], source = argv[3];
  for (const char* kind : {"fmf", "map_metadata", "stage_file", "chipset_table", "music_descriptor", "config_dat",
                           "config_ini", "player_settings", "replay", "script", "endless_record", "sound"})
    fs::create_directories(corpus / kind);
  auto all = [](const std::string&) { return true; };
  int seeds = 0;
  seeds += CopyFiles(game / "map", ".fmf", corpus / "fmf", all);
  seeds += CopyFiles(game / "map", ".txt", corpus / "map_metadata", [](const std::string& n) { return !IsStageFile(n); });
  seeds += CopyFiles(game / "map", ".txt", corpus / "stage_file", IsStageFile);
  seeds += CopyFiles(game / "chipset", ".csv", corpus / "chipset_table", all);
  seeds += CopyFiles(game / "bgm", ".txt", corpus / "music_descriptor", all);
  seeds += CopyFiles(source / "bench", ".replay", corpus / "replay", all);
  seeds += CopyFiles(source / "content" / "scripts", ".lua", corpus / "script", all);
  seeds += CopyFiles(source / "tests" / "data" / "scripts", ".lua", corpus / "script", all);
  // The short sound effects (the music would make slow seeds).
  seeds += CopyFiles(game / "snd", ".wav", corpus / "sound",
                     [&game](const std::string& n) { return fs::file_size(game / "snd" / n) < 64 * 1024; });
  // The settings files as the game writes them.
  Write(corpus / "config_dat" / "keyboard.dat", EncodeKeyConfigs({DefaultKeyConfig(false)}));
  Write(corpus / "config_dat" / "pad.dat", EncodeKeyConfigs({DefaultKeyConfig(true)}));
  const struct {
    const char* name;
    double scale;
    int credits;
  } settings[] = {{"default.ini", 1.0, 4}, {"full_screen.ini", 0.0, 1}, {"largest.ini", 2.5, 3}, {"half.ini", 0.5, 2}};
  for (const auto& s : settings) Write(corpus / "config_ini" / s.name, FormatSettings(s.scale, s.credits));
  PlayerSettings quiet;
  quiet.musicVolume = 30;
  quiet.integerScaling = quiet.reduceFlashing = true;
  quiet.others.push_back({"", "language", "eo"});
  quiet.others.push_back({"newer", "colour", "blue"});
  Write(corpus / "player_settings" / "default.ini", FormatPlayerSettings(PlayerSettings{}));
  Write(corpus / "player_settings" / "quiet.ini", FormatPlayerSettings(quiet));
  seeds += 8;
  // Endless records: none yet, a middling run, the farthest a run can go.
  Write(corpus / "endless_record" / "zero.txt", "0");
  Write(corpus / "endless_record" / "run.txt", "12345");
  Write(corpus / "endless_record" / "farthest.txt", std::to_string(MAX_ENDLESS_DISTANCE));
  seeds += 3;
  std::printf("%d seeds in %s\n", seeds, corpus.string().c_str());
  return 0;
}
