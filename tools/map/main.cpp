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
//   kavun_map export-tiled MAP.fmf OUT.tmj [--game DIR]
//       the map with its metadata (MAP.txt) as a Tiled map (tiled_map.h);
//       its tilesets are the chipset picture and the marker picture of the
//       game folder DIR (by default the folder above MAP.fmf's map/)
//   kavun_map import-tiled IN.tmj OUT.fmf
//       a Tiled map back into OUT.fmf and its metadata OUT.txt
// Exit status 0 on success, 1 on a bad source (the message names the line).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "chip_list.h"
#include "fmf_dump.h"
#include "map_source.h"
#include "stage_list.h"
#include "tiled_map.h"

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
  out.close();
  return !out.fail();
}

int Fail(const std::string& message) {
  std::cerr << "kavun_map: " << message << "\n";
  return 1;
}

int Usage() {
  return Fail(
      "usage: kavun_map build SOURCE.map OUT_DIR CHIPSET_DIR | chipset NAME.chips OUT_DIR | "
      "stages STAGES.txt OUT_DIR | dump FILE.fmf [--chips NAME.chips] [--markers FILE] | "
      "export-tiled MAP.fmf OUT.tmj [--game DIR] | import-tiled IN.tmj OUT.fmf");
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

// A path as the map at outDir refers to it.
std::string RelativeTo(const std::string& path, const std::string& outDir) {
  namespace fs = std::filesystem;
  return fs::absolute(path).lexically_normal().lexically_proximate(fs::absolute(outDir).lexically_normal()).generic_string();
}

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

int ExportTiled(const std::vector<std::string>& args) {
  if (args.size() != 2 && !(args.size() == 4 && args[2] == "--game")) return Usage();
  const std::string& mapPath = args[0];
  const std::string& outPath = args[1];
  const std::string game = args.size() == 4 ? args[3] : FolderOf(mapPath) + "/..";
  std::string bytes, metadata, error;
  if (!maptool::ReadText(mapPath, &bytes)) return Fail(mapPath + ": cannot open");
  const std::string metadataPath = mapPath.substr(0, mapPath.size() - (mapPath.size() >= 4 ? 4 : 0)) + ".txt";
  if (!maptool::ReadText(metadataPath, &metadata)) return Fail(metadataPath + ": cannot open the map's metadata");

  maptool::TiledTilesets tilesets;
  std::string chipset;
  std::istringstream entries(metadata);
  for (std::string entry; entries >> entry;)
    if (entry.compare(0, 8, "CHIPSET=") == 0) chipset = entry.substr(8);
  const std::string picture = game + "/img/" + chipset + ".png";
  std::string pictureBytes, table;
  if (!maptool::ReadText(picture, &pictureBytes) ||
      !maptool::PngSize(pictureBytes, &tilesets.chipsetPictureWidth, &tilesets.chipsetPictureHeight))
    return Fail(picture + ": cannot read the chipset picture (--game names the game folder)");
  if (!maptool::ReadText(game + "/chipset/" + chipset + ".csv", &table) || !maptool::ReadChipTable(table, &tilesets.chipTypes))
    return Fail(game + "/chipset/" + chipset + ".csv: cannot read the chipset table");
  const std::string outDir = FolderOf(outPath);
  tilesets.chipsetPicture = RelativeTo(picture, outDir);
  tilesets.markerPicture = RelativeTo(game + "/tiled/markers.png", outDir);
  if (!maptool::ReadMarkerNames(game + "/tiled/markers.legend", &tilesets.markerNames, &error)) return Fail(error);

  std::string json;
  if (!maptool::ExportTiled(bytes, metadata, tilesets, &json, &error)) return Fail(mapPath + ": " + error);
  if (!WriteFile(outPath, json)) return Fail("cannot write " + outPath);
  return 0;
}

int ImportTiled(const std::string& inPath, const std::string& outPath) {
  std::string json, fmf, metadata, error;
  if (!maptool::ReadText(inPath, &json)) return Fail(inPath + ": cannot open");
  if (!maptool::ImportTiled(json, inPath, FolderOf(inPath), &fmf, &metadata, &error)) return Fail(error);
  const std::string base = outPath.size() >= 4 && outPath.compare(outPath.size() - 4, 4, ".fmf") == 0
                               ? outPath.substr(0, outPath.size() - 4)
                               : outPath;
  if (!WriteFile(base + ".fmf", fmf) || !WriteFile(base + ".txt", metadata)) return Fail("cannot write " + base + ".fmf");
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
  if (command == "export-tiled") return ExportTiled(args);
  if (command == "import-tiled" && args.size() == 2) return ImportTiled(args[0], args[1]);
  return Usage();
}
