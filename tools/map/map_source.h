// A map source, content/maps/NAME.map: the readable text a map is authored
// in. The map tool compiles it into the game's map/NAME.fmf (the chips) and
// map/NAME.txt (the metadata). Lines, in any order:
//
//   # ...                  a comment (outside grids and legends)
//   chipset NAME           metadata CHIPSET=NAME; the drawn layers take the
//                          characters of content/chipsets/NAME.chips
//   bgm PATH               metadata BGM=PATH (a music descriptor, bgm\...)
//   back FILE              metadata BACK=FILE (background picture in img\)
//   exit N NAME            metadata MOVE0N=NAME: exit N (1-7) leads to NAME
//   jumper A|B             metadata JUMPER=A
//   meta ENTRY             any metadata entry, written as it stands
//   markers FILE           legend of the object layer (a file of legend
//                          lines, relative to this source)
//   size W H               map size; otherwise taken from the grids
//   chip W H               chip size stored in the file (default 32 32)
//   bits 8|16              bits per value (default 8)
//   layers N               layers written, 0-5 (default 5)
//   fill LAYER VALUE       value of a layer without a grid (default 0 for
//                          the drawn layers, 255 = no marker for objects)
//   legend [LAYER]         legend lines "C VALUE [comment]" until "end":
//   C VALUE                character C stands for VALUE, in LAYER only or
//   end                    in every layer
//   layer LAYER            the layer's grid, one text row per map row,
//   ROWS...                one character per column, until "end"; every
//   end                    grid of a map has the same size
//
// LAYER is back, middle, terrain, front, objects or 0-4. A character is
// looked up in the layer's own legend, then the legend of every layer, then
// the chipset's characters (drawn layers) or the markers file (objects).
// Metadata entries are written in source order, one a line, with no line
// break after the last (the game reads trailing whitespace as an entry).
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace maptool {

constexpr int MAX_LAYERS = 5;
extern const char* const LAYER_NAMES[MAX_LAYERS];

// An FMF file's contents, ready to write.
struct FmfImage {
  uint32_t width = 0;
  uint32_t height = 0;
  int chipWidth = 32;
  int chipHeight = 32;
  int layers = MAX_LAYERS;
  int bits = 8;
  std::vector<std::vector<int>> planes;  // per layer, row-major
  std::string Bytes() const;
};

class MapSource {
 public:
  // chipsetDir holds NAME.chips for "chipset NAME". False with a message
  // naming the file and line on any mistake.
  bool Read(const std::string& path, const std::string& chipsetDir, std::string* error);
  bool Parse(const std::string& text, const std::string& origin, const std::string& baseDir,
             const std::string& chipsetDir, std::string* error);

  FmfImage fmf;
  std::vector<std::string> metadata;
  std::string MetadataText() const;

 private:
  struct Row {
    std::string text;
    int line;
  };
  bool Resolve(const std::string& origin, std::string* error);

  std::array<std::map<char, int>, MAX_LAYERS> layerLegend_;
  std::map<char, int> commonLegend_;
  std::map<char, int> chipLegend_;
  std::map<char, int> markerLegend_;
  std::array<std::vector<Row>, MAX_LAYERS> grids_;
  std::array<bool, MAX_LAYERS> hasGrid_{};
  std::array<int, MAX_LAYERS> fill_{{0, 0, 0, 0, 255}};
  std::array<int, MAX_LAYERS> fillLine_{};  // the line of a layer's "fill", 0 for the default
  uint32_t sizeWidth_ = 0, sizeHeight_ = 0;
  bool hasSize_ = false;
};

// The whole file as it is; false when it cannot be opened.
bool ReadText(const std::string& path, std::string* text);

// Parses legend lines "C VALUE [comment]" of a markers file into legend.
bool ReadLegendFile(const std::string& path, std::map<char, int>* legend, std::string* error);

}  // namespace maptool
