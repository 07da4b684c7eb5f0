// Maps in Tiled's JSON map format (.tmj), so modders can draw stages in the
// Tiled editor and bring them back into the game byte for byte.
//
// What an exported map holds:
//   - five tile layers named after their role: back, middle, terrain, front
//     and objects (a map with fewer layers has only the first ones);
//   - tileset 1, named after the chipset, on the chipset's picture
//     (img/NAME.png of the game folder), with each chip's type as the tile
//     property "type" (SPACE, WALL, ... from chipset/NAME.csv); a cell of
//     the drawn layers holds the tile of its chip value, chip 0 (open air)
//     is left empty;
//   - tileset 2, "markers", one tile per object-layer marker value 0-254
//     on the marker picture (tiled/markers.png of the game folder), with the
//     legend's character and what it does as the tile properties
//     "character" and "marker"; an empty cell of the objects layer is no
//     marker (255);
//   - the metadata as map properties: "chipset", "bgm", "back", "jumper"
//     and "exit 1" ... "exit 7" (strings, the values after CHIPSET=, BGM=,
//     BACK=, JUMPER= and MOVE0N=), "metadata order" (the names of those
//     properties in the order the metadata file lists them; a property left
//     out of it is written after the others, in the order above) and "bits"
//     (8 or 16, the FMF's bits per value).
// The tile size is the FMF's chip size. Importing writes the FMF and the
// metadata file back; exporting a map and importing it again gives both
// files byte for byte. Tiled's own saves (.tmx, .tmj, CSV or base64
// uncompressed layer data, tilesets embedded or in .tsj files) read the
// same. Object and image layers are notes for the modder and are not read.
#pragma once

#include <array>
#include <map>
#include <string>

namespace maptool {

// The tilesets an exported map refers to.
struct TiledTilesets {
  std::string chipsetPicture;           // path as written into the map (relative to it)
  int chipsetPictureWidth = 512;
  int chipsetPictureHeight = 512;
  std::array<std::string, 256> chipTypes;  // type word per chip value; empty: unknown
  std::string markerPicture;            // path as written into the map
  std::map<int, std::pair<char, std::string>> markerNames;  // value -> character, what it does
};

// The map (FMF bytes and its metadata file's text) as a .tmj. False with a
// reason for a map Tiled cannot show as it is (a damaged file, a value past
// its tileset, a metadata entry that is no map property).
bool ExportTiled(const std::string& fmf, const std::string& metadata, const TiledTilesets& tilesets,
                 std::string* json, std::string* error);

// A .tmj back into the FMF bytes and the metadata text. baseDir is the
// folder of the map, for external tilesets. False with a message naming the
// file, the layer and the cell of the first mistake.
bool ImportTiled(const std::string& json, const std::string& origin, const std::string& baseDir, std::string* fmf,
                 std::string* metadata, std::string* error);

// The chip types of a game table (chipset/NAME.csv) by value; false when
// it is not one.
bool ReadChipTable(const std::string& text, std::array<std::string, 256>* types);

// Legend lines "C VALUE what it does" of a markers file, with their words.
bool ReadMarkerNames(const std::string& path, std::map<int, std::pair<char, std::string>>* names, std::string* error);

// Width and height of a PNG from its header; false for another file.
bool PngSize(const std::string& bytes, int* width, int* height);

}  // namespace maptool
