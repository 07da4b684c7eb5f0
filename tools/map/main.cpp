// kavun_map: builds the game's maps, stage files and chipset tables from
// their text sources, and prints built maps back as text.
//
//   kavun_map build SOURCE.map OUT_DIR CHIPSET_DIR
//       OUT_DIR/NAME.fmf and OUT_DIR/NAME.txt (the metadata)
//   kavun_map chipset NAME.chips OUT_DIR      OUT_DIR/NAME.csv
//   kavun_map stages STAGES.txt OUT_DIR       OUT_DIR/stageN.txt
//   kavun_map dump FILE.fmf [--chips NAME.chips] [--markers FILE]
//       the map as a map source on standard output; the metadata file
//       beside it (same name, .txt) is shown as meta lines
// Exit status 0 on success, 1 on a bad source (the message names the line).
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "chip_list.h"
#include "fmf_dump.h"
#include "map_source.h"
#include "stage_list.h"

namespace {

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// Writes only when the contents change, so the game folder keeps its dates.
bool WriteFile(const std::string& path, const std::string& text) {
  std::string old;
  if (maptool::ReadText(path, &old) && old == text) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

int Fail(const std::string& message) {
  std::cerr << "kavun_map: " << message << "\n";
  return 1;
}

int Usage() {
  return Fail(
      "usage: kavun_map build SOURCE.map OUT_DIR CHIPSET_DIR | chipset NAME.chips OUT_DIR | "
      "stages STAGES.txt OUT_DIR | dump FILE.fmf [--chips NAME.chips] [--markers FILE]");
}

int Build(const std::string& source, const std::string& outDir, const std::string& chipsetDir) {
  maptool::MapSource map;
  std::string error;
  if (!map.Read(source, chipsetDir, &error)) return Fail(error);
  if (map.metadata.empty()) std::cerr << "kavun_map: warning: " << source << " has no metadata entries\n";
  std::string name = BaseName(source);
  if (!WriteFile(outDir + "/" + name + ".fmf", map.fmf.Bytes()) ||
      !WriteFile(outDir + "/" + name + ".txt", map.MetadataText()))
    return Fail("cannot write into " + outDir);
  return 0;
}

int Chipset(const std::string& source, const std::string& outDir) {
  maptool::ChipList chips;
  std::string error;
  if (!chips.Read(source, &error)) return Fail(error);
  if (!WriteFile(outDir + "/" + BaseName(source) + ".csv", chips.TableText())) return Fail("cannot write into " + outDir);
  return 0;
}

int Stages(const std::string& source, const std::string& outDir) {
  std::string text, error;
  if (!maptool::ReadText(source, &text)) return Fail(source + ": cannot open");
  std::vector<maptool::StageEntry> stages;
  if (!maptool::ParseStageList(text, source, &stages, &error)) return Fail(error);
  for (const auto& stage : stages)
    if (!WriteFile(outDir + "/stage" + std::to_string(stage.stage) + ".txt", stage.FileText()))
      return Fail("cannot write into " + outDir);
  return 0;
}

int Dump(const std::vector<std::string>& args) {
  maptool::ChipList chips;
  std::map<char, int> markers;
  maptool::DumpOptions options;
  std::string error;
  for (size_t i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == "--chips") {
      if (!chips.Read(args[i + 1], &error)) return Fail(error);
      options.chips = &chips;
    } else if (args[i] == "--markers") {
      if (!maptool::ReadLegendFile(args[i + 1], &markers, &error)) return Fail(error);
      options.markers = &markers;
    } else {
      return Usage();
    }
  }
  if (args.size() % 2 == 0) return Usage();
  std::string bytes, metadata;
  if (!maptool::ReadText(args[0], &bytes)) return Fail(args[0] + ": cannot open");
  std::string metadataPath = args[0].substr(0, args[0].size() - (args[0].size() >= 4 ? 4 : 0)) + ".txt";
  if (maptool::ReadText(metadataPath, &metadata)) options.metadata = &metadata;
  std::string text;
  if (!maptool::DumpFmf(bytes, options, &text, &error)) return Fail(args[0] + ": " + error);
  std::cout << text;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  std::string command = args[0];
  args.erase(args.begin());
  if (command == "build" && args.size() == 3) return Build(args[0], args[1], args[2]);
  if (command == "chipset" && args.size() == 2) return Chipset(args[0], args[1]);
  if (command == "stages" && args.size() == 2) return Stages(args[0], args[1]);
  if (command == "dump" && !args.empty()) return Dump(args);
  return Usage();
}
