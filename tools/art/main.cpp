// kavun_art: builds the game's pictures from the text sources in content/art.
//
//   kavun_art sheet SOURCE.art PALETTE OUT.png [--cells OUT.cells] [--depfile OUT.d]
//       runs a sheet source; writes the picture, its cell list and the list
//       of files it was made from (for the build's dependency tracking)
//   kavun_art damaged NORMAL.png OUT.png
//       derives the damaged twin of an enemy sheet
//   kavun_art overview OUT.png FONT.glyphs SHEET.png SHEET.cells [...]
//       one review picture of sheets with their cells outlined and numbered
//   kavun_art markers LEGEND FONT.glyphs OUT.png
//       the marker picture of the Tiled tilesets (marker_sheet.h) from a
//       markers legend ("C VALUE what it does" lines)
//   kavun_art resize IN.png OUT.png SIZE
//       the picture at SIZE x SIZE (the icon's sizes, resample.h)
//   kavun_art icon OUT.ico IN.png [...]
//       the Windows program icon holding the square PNGs (icon_file.h)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cell_list.h"
#include "damage_tint.h"
#include "glyph_font.h"
#include "icon_file.h"
#include "marker_sheet.h"
#include "overview.h"
#include "palette.h"
#include "png_file.h"
#include "resample.h"
#include "sheet_script.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kavun_art sheet SOURCE.art PALETTE OUT.png [--cells FILE] [--depfile FILE]\n"
               "       kavun_art damaged NORMAL.png OUT.png\n"
               "       kavun_art overview OUT.png FONT.glyphs SHEET.png SHEET.cells [...]\n"
               "       kavun_art markers LEGEND FONT.glyphs OUT.png\n"
               "       kavun_art resize IN.png OUT.png SIZE\n"
               "       kavun_art icon OUT.ico IN.png [...]\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kavun_art: %s\n", message.c_str());
  return 1;
}

std::string Escaped(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

int BuildSheet(const std::vector<std::string>& args) {
  if (args.size() < 3) return Usage();
  std::string cellsPath, depPath;
  for (size_t i = 3; i + 1 < args.size(); i += 2) {
    if (args[i] == "--cells")
      cellsPath = args[i + 1];
    else if (args[i] == "--depfile")
      depPath = args[i + 1];
    else
      return Usage();
  }
  std::string error;
  art::Palette palette;
  if (!palette.Load(args[1], &error)) return Fail(error);
  art::SheetScript script(palette);
  if (!script.Run(args[0], &error)) return Fail(error);
  if (!art::PngFile::Write(script.Result(), args[2], &error)) return Fail(error);
  if (!cellsPath.empty() && !art::CellList::Write(script.Cells(), cellsPath, &error)) return Fail(error);
  if (!depPath.empty()) {
    std::ofstream dep(depPath);
    dep << Escaped(args[2]) << ":";
    dep << " \\\n  " << Escaped(args[1]);
    for (const std::string& f : script.FilesRead()) dep << " \\\n  " << Escaped(f);
    dep << "\n";
    if (!dep) return Fail("cannot write " + depPath);
  }
  return 0;
}

int BuildDamaged(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  std::string error;
  art::Image normal;
  if (!art::PngFile::Read(args[0], &normal, &error)) return Fail(error);
  if (!art::PngFile::Write(art::DamageTint::Apply(normal), args[1], &error)) return Fail(error);
  return 0;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int BuildOverview(const std::vector<std::string>& args) {
  if (args.size() < 4 || (args.size() - 2) % 2 != 0) return Usage();
  std::string error;
  art::GlyphFont font;
  if (!font.Load(args[1], &error)) return Fail(error);
  art::Overview overview(font);
  for (size_t i = 2; i + 1 < args.size(); i += 2) {
    art::Image sheet;
    std::vector<art::Cell> cells;
    if (!art::PngFile::Read(args[i], &sheet, &error)) return Fail(error);
    if (!art::CellList::Read(args[i + 1], &cells, &error)) return Fail(error);
    const std::string title = BaseName(args[i]) + " " + std::to_string(sheet.Width()) + "X" +
                              std::to_string(sheet.Height()) + " " + std::to_string(cells.size()) + " CELLS";
    overview.Add(title, sheet, cells);
  }
  if (!art::PngFile::Write(overview.Render(), args[0], &error)) return Fail(error);
  return 0;
}

int BuildMarkers(const std::vector<std::string>& args) {
  if (args.size() != 3) return Usage();
  std::ifstream in(args[0]);
  if (!in) return Fail(args[0] + ": cannot open");
  std::map<int, std::pair<char, std::string>> legend;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line.substr(1));
    int value = -1;
    std::string what, word;
    if (line.size() < 3 || line[1] != ' ' || !(words >> value) || value < 0 || value > 255)
      return Fail(args[0] + ":" + std::to_string(number) + ": expected 'C VALUE what it does'");
    while (words >> word) what += (what.empty() ? "" : " ") + word;
    legend[value] = {line[0], what};
  }
  std::string error;
  art::GlyphFont font;
  if (!font.Load(args[1], &error)) return Fail(error);
  if (!art::PngFile::Write(art::MarkerSheet::Render(legend, font), args[2], &error)) return Fail(error);
  return 0;
}

int BuildResized(const std::vector<std::string>& args) {
  if (args.size() != 3) return Usage();
  const int size = std::atoi(args[2].c_str());
  if (size < 1 || size > 1024) return Fail("SIZE is 1-1024");
  std::string error;
  art::Image picture;
  if (!art::PngFile::Read(args[0], &picture, &error)) return Fail(error);
  if (!art::PngFile::Write(art::Resample(picture, size, size), args[1], &error)) return Fail(error);
  return 0;
}

int BuildIcon(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  std::string error;
  if (!art::IconFile::Write(std::vector<std::string>(args.begin() + 1, args.end()), args[0], &error))
    return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (mode == "sheet") return BuildSheet(args);
  if (mode == "damaged") return BuildDamaged(args);
  if (mode == "overview") return BuildOverview(args);
  if (mode == "markers") return BuildMarkers(args);
  if (mode == "resize") return BuildResized(args);
  if (mode == "icon") return BuildIcon(args);
  return Usage();
}
