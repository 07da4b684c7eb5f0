/*
 * Converts maps both ways between the game's pair of files (FMF chips and metadata text) and the
 * JSON of the Tiled editor. ExportTiled checks the FMF header against the data, then builds
 * properties, layers and two embedded tilesets. ImportTiled hands the JSON to an Importer, whose
 * Run reads tilesets and properties before the layers, because turning tile numbers into chip
 * values depends on both. The two directions share the metadata key table, the layer names and the
 * marker tileset's name, so a change to one of these affects both. Failures return false with a
 * message in *error. The readers at the end parse chip types, marker names and a PNG's size.
 */
#include "tiled_map.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <vector>

#include "fmf_header.h"
#include "map_source.h"

namespace maptool {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

const char* const MARKER_TILESET = "markers";
// The value of an object cell without a marker. It becomes gid 0 on export, and gid 0 becomes 255
// again on import.
constexpr int NO_MARKER = 255;
constexpr int MARKER_TILE_SIZE = 32;
constexpr int MARKER_PICTURE_SIDE = 512;
// Tiled numbers tiles across all tilesets and keeps gid 0 for an empty cell, so the chipset starts
// at 1.
constexpr int CHIPSET_FIRST_GID = 1;
// The chipset's 256 tiles take gids 1-256, so markers follow from 257: chip 5 is gid 6, marker 5
// is gid 262.
constexpr int MARKER_FIRST_GID = 257;
// Tiled keeps a tile's mirroring and rotation in the top bits of its number.
constexpr uint32_t TILE_FLAG_BITS = 0xF0000000u;

// The metadata entries a map property stands for, in the order the
// importer writes properties missing from "metadata order".
struct MetadataKey {
  const char* property;
  const char* prefix;
};
// Import turns a property into its prefix and export does the reverse, so "exit 3" and "MOVE03="
// must stay paired. A key added here is accepted in both directions.
const MetadataKey METADATA_KEYS[] = {
    {"chipset", "CHIPSET="}, {"bgm", "BGM="},       {"back", "BACK="},     {"jumper", "JUMPER="},
    {"exit 1", "MOVE01="},   {"exit 2", "MOVE02="}, {"exit 3", "MOVE03="}, {"exit 4", "MOVE04="},
    {"exit 5", "MOVE05="},   {"exit 6", "MOVE06="}, {"exit 7", "MOVE07="},
};
// Holds the property names in the order of the metadata entries, so that export followed by import
// keeps that order. It never becomes a metadata entry itself.
const char* const ORDER_PROPERTY = "metadata order";
const char* const BITS_PROPERTY = "bits";

// Names a cell by zero-based column and row from its row-major index: index 45 in a map 20 wide is
// cell (5, 2).
std::string Cell(uint32_t index, uint32_t width) {
  return "cell (" + std::to_string(index % width) + ", " + std::to_string(index / width) + ")";
}

// A property in the form Tiled stores it; the ordered JSON type keeps the keys in the sequence
// given here.
OrderedJson StringProperty(const std::string& name, const std::string& value) {
  return OrderedJson{{"name", name}, {"type", "string"}, {"value", value}};
}

// Splits at commas and trims spaces at both ends only, so "bgm, exit 1" gives "bgm" and "exit 1"
// with its inner space kept. Empty items are dropped.
std::vector<std::string> SplitOrder(const std::string& text) {
  std::vector<std::string> names;
  std::string name;
  std::istringstream in(text);
  while (std::getline(in, name, ',')) {
    size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
    if (first != std::string::npos) names.push_back(name.substr(first, last - first + 1));
  }
  return names;
}

// Appends the decoded bytes to out, skipping padding and line breaks; any other character outside
// the alphabet fails. "AQAAAA==" holds six digits, 36 bits, and gives the bytes 1, 0, 0, 0, with
// the last four bits dropped.
bool DecodeBase64(const std::string& text, std::string* out) {
  auto digit = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    int d = digit(c);
    if (d < 0) return false;
    // Old bits run off the top of the unsigned word, which does no harm: only the lowest count
    // bits are still to be written.
    bits = bits << 6 | static_cast<uint32_t>(d);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out->push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return true;
}

// One tileset of an imported map, embedded or read from its .tsj.
struct Tileset {
  // The gid of the tileset's tile 0. It comes from the map even when the tileset itself is in a
  // .tsj file.
  long long firstGid = 0;
  std::string name;
};

// Reads the map's JSON with messages that say where it went wrong.
class Importer {
 public:
  Importer(const std::string& origin, const std::string& baseDir, std::string* error)
      : origin_(origin), baseDir_(baseDir), error_(error) {}

  bool Run(const std::string& text, std::string* fmf, std::string* metadata);

 private:
  // Returns false so that a check can set the message and leave in one statement, "return
  // Fail(...)".
  bool Fail(const std::string& why) {
    *error_ = origin_ + ": " + why;
    return false;
  }
  bool Integer(const Json& object, const char* key, long long low, long long high, const std::string& where,
               long long* out);
  bool ReadTilesets(const Json& map);
  bool ReadProperties(const Json& map);
  bool ReadLayer(const Json& layer, FmfImage* image, std::array<bool, MAX_LAYERS>* seen);
  bool LayerValues(const Json& layer, const std::string& name, std::vector<uint32_t>* gids);
  const Tileset* TilesetOf(uint32_t gid) const;
  bool Metadata(std::string* metadata);

  std::string origin_, baseDir_;
  // Belongs to the caller and must outlive the importer.
  std::string* error_;
  std::vector<Tileset> tilesets_;
  // Property name to text, including "metadata order" but not "bits", which goes to bits_.
  std::map<std::string, std::string> properties_;
  // Stays 8 when the map has no "bits" property.
  int bits_ = 8;
  // Set by Run before any layer is read; LayerValues checks layer sizes against them and Cell
  // needs the width.
  uint32_t width_ = 0, height_ = 0;
};

// Fetches a whole number within low and high, both included. A missing key, a number written as
// text and a fraction such as 32.0 all fail, and *out is then left alone. The where text goes in
// front of the message, so it brings its own trailing space.
bool Importer::Integer(const Json& object, const char* key, long long low, long long high, const std::string& where,
                       long long* out) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer())
    return Fail(where + "needs the whole number \"" + key + "\"");
  long long value = found->get<long long>();
  if (value < low || value > high)
    return Fail(where + "\"" + key + "\" is " + std::to_string(value) + ", not " + std::to_string(low) + "-" +
                std::to_string(high));
  *out = value;
  return true;
}

// Collects first gid and name of the tilesets. Their sequence in the list does not matter, since
// TilesetOf compares first gids.
bool Importer::ReadTilesets(const Json& map) {
  auto list = map.find("tilesets");
  if (list == map.end() || !list->is_array()) return Fail("the map has no \"tilesets\" list");
  for (const Json& entry : *list) {
    if (!entry.is_object()) return Fail("a tileset is not a JSON object");
    Tileset tileset;
    // The upper limit keeps first gids clear of the four flag bits at the top of a tile number.
    if (!Integer(entry, "firstgid", 1, 0x0FFFFFFF, "a tileset ", &tileset.firstGid)) return false;
    // An embedded tileset describes itself in this entry; with a "source" the contents are
    // replaced by those of the named file, looked up relative to baseDir_.
    Json contents = entry;
    if (entry.contains("source")) {
      if (!entry["source"].is_string()) return Fail("a tileset's \"source\" is not a file name");
      const std::string source = entry["source"].get<std::string>();
      std::string text;
      if (!ReadText(baseDir_ + "/" + source, &text)) return Fail("cannot open the tileset " + source);
      // With exceptions switched off, bad JSON comes back as a discarded value, so the message can
      // name the tileset file.
      contents = Json::parse(text, nullptr, false);
      if (contents.is_discarded() || !contents.is_object())
        return Fail("the tileset " + source + " is not a JSON tileset (save tilesets as .tsj, or embed them)");
    }
    if (!contents.contains("name") || !contents["name"].is_string())
      return Fail("the tileset from gid " + std::to_string(tileset.firstGid) + " has no name");
    tileset.name = contents["name"].get<std::string>();
    tilesets_.push_back(tileset);
  }
  return true;
}

// Picks the tileset with the highest first gid not above gid: with tilesets at 1 and 257, gid 256
// is in the first and 257 in the second. Null when gid lies below them all. The pointer refers
// into tilesets_, so the list must not grow while it is in use.
const Tileset* Importer::TilesetOf(uint32_t gid) const {
  const Tileset* best = nullptr;
  for (const Tileset& tileset : tilesets_)
    if (tileset.firstGid <= gid && (!best || tileset.firstGid > best->firstGid)) best = &tileset;
  return best;
}

// Stores the map's properties after checking the names against METADATA_KEYS. A map without
// properties is accepted; an unknown name is an error, so a misspelt one is not silently lost.
bool Importer::ReadProperties(const Json& map) {
  auto list = map.find("properties");
  if (list == map.end()) return true;
  if (!list->is_array()) return Fail("the map's \"properties\" is not a list");
  for (const Json& property : *list) {
    if (!property.is_object() || !property.contains("name") || !property["name"].is_string() ||
        !property.contains("value"))
      return Fail("a map property has no name or no value");
    const std::string name = property["name"].get<std::string>();
    const Json& value = property["value"];
    if (name == BITS_PROPERTY) {
      // Accepts the number or its text, 16 or "16"; anything else turns into 0 and is refused by
      // the next check.
      const long long bits = value.is_number_integer() ? value.get<long long>()
                             : value.is_string() && value == "16" ? 16
                             : value.is_string() && value == "8"  ? 8
                                                                  : 0;
      if (bits != 8 && bits != 16) return Fail("map property \"bits\" is 8 or 16");
      bits_ = static_cast<int>(bits);
      continue;
    }
    bool known = name == ORDER_PROPERTY;
    for (const MetadataKey& key : METADATA_KEYS) known = known || name == key.property;
    if (!known)
      return Fail("map property \"" + name +
                  "\" is not one the game reads (chipset, bgm, back, jumper, exit 1-7, metadata order, bits)");
    // The white space check that follows leaves out "metadata order", whose value needs spaces
    // ("bgm, exit 1") and is not written to the metadata.
    if (!value.is_string()) return Fail("map property \"" + name + "\" is not a string");
    const std::string text = value.get<std::string>();
    // The game splits its metadata file at white space.
    if (name != ORDER_PROPERTY && text.find_first_of(" \t\r\n\v\f") != std::string::npos)
      return Fail("map property \"" + name + "\" holds white space, which the game cannot read");
    // If a name occurs twice, the later value replaces the earlier one.
    properties_[name] = text;
  }
  return true;
}

// Fills gids with one raw tile number per cell, row by row, flag bits included. Data may be a JSON
// list or uncompressed base64, and in both forms its length must match the map's size.
bool Importer::LayerValues(const Json& layer, const std::string& name, std::vector<uint32_t>* gids) {
  const std::string where = "layer '" + name + "': ";
  // Tiled stores an infinite map's cells in chunks instead of one "data" block.
  if (layer.contains("chunks")) return Fail(where + "an infinite map's layer: untick Infinite in the map's properties");
  long long width = 0, height = 0;
  if (!Integer(layer, "width", 1, 0x7FFFFFFF, where, &width) || !Integer(layer, "height", 1, 0x7FFFFFFF, where, &height))
    return false;
  if (static_cast<uint32_t>(width) != width_ || static_cast<uint32_t>(height) != height_)
    return Fail(where + std::to_string(width) + " x " + std::to_string(height) + " cells, the map " +
                std::to_string(width_) + " x " + std::to_string(height_));
  // Widened before multiplying, because the largest map Run admits, 100000 x 100000, exceeds 32
  // bits.
  const size_t cells = static_cast<size_t>(width_) * height_;
  auto data = layer.find("data");
  if (data == layer.end()) return Fail(where + "has no \"data\"");
  if (data->is_array()) {
    if (data->size() != cells)
      return Fail(where + std::to_string(data->size()) + " cells of data, the map has " + std::to_string(cells));
    gids->reserve(cells);
    for (size_t i = 0; i < cells; ++i) {
      const Json& gid = (*data)[i];
      // The parser types non-negative integers as unsigned, so this also refuses negative numbers.
      // The full 32-bit range passes, which lets ReadLayer report a flipped tile as such.
      if (!gid.is_number_unsigned() || gid.get<uint64_t>() > 0xFFFFFFFFull)
        return Fail(where + Cell(static_cast<uint32_t>(i), width_) + ": not a tile number");
      gids->push_back(static_cast<uint32_t>(gid.get<uint64_t>()));
    }
    return true;
  }
  if (!data->is_string() || layer.value("encoding", "") != "base64")
    return Fail(where + "\"data\" is neither a list nor base64");
  const std::string compression = layer.value("compression", "");
  if (!compression.empty())
    return Fail(where + "its data is compressed (" + compression +
                "): set the map's Tile Layer Format to CSV or Base64 (uncompressed)");
  std::string bytes;
  if (!DecodeBase64(data->get<std::string>(), &bytes)) return Fail(where + "its base64 data is damaged");
  // Four bytes per cell: a 20 x 15 map needs 1200. The check also keeps the reads below inside
  // bytes.
  if (bytes.size() != cells * 4)
    return Fail(where + std::to_string(bytes.size() / 4) + " cells of data, the map has " + std::to_string(cells));
  for (size_t i = 0; i < cells; ++i) gids->push_back(FmfWord(bytes, i * 4));
  return true;
}

// Converts one tile layer into the image plane its name selects and marks that plane in seen. It
// relies on tilesets_, bits_ and the map size being set already.
bool Importer::ReadLayer(const Json& layer, FmfImage* image, std::array<bool, MAX_LAYERS>* seen) {
  if (!layer.is_object()) return Fail("a layer is not a JSON object");
  const std::string type = layer.value("type", "");
  // A missing or non-text name becomes empty, which matches no layer name and is refused below for
  // a tile layer.
  const std::string name = layer.contains("name") && layer["name"].is_string() ? layer["name"].get<std::string>() : "";
  if (type == "group")
    return Fail("layer '" + name + "' is a group: the game reads tile layers at the top of the map only");
  if (type != "tilelayer") return true;  // object and image layers are the modder's notes
  // The role is the index in LAYER_NAMES and also the plane's number, so the layers' order in the
  // JSON has no effect.
  int role = -1;
  for (int l = 0; l < MAX_LAYERS; ++l)
    if (name == LAYER_NAMES[l]) role = l;
  if (role < 0) return Fail("layer '" + name + "' is not one of back, middle, terrain, front, objects");
  if ((*seen)[static_cast<size_t>(role)]) return Fail("layer '" + name + "' is there twice");
  (*seen)[static_cast<size_t>(role)] = true;
  std::vector<uint32_t> gids;
  if (!LayerValues(layer, name, &gids)) return false;
  // Layer 4 is the object layer, the one that takes markers instead of chips.
  const bool objects = role == 4;
  const int most = bits_ == 8 ? 255 : 65535;
  auto& plane = image->planes[static_cast<size_t>(role)];
  // Cells start out as empty, 255 for objects and 0 for drawn layers, so the loop can pass over
  // gid 0.
  plane.assign(gids.size(), objects ? NO_MARKER : 0);
  for (size_t i = 0; i < gids.size(); ++i) {
    const uint32_t gid = gids[i];
    if (gid == 0) continue;
    const std::string where = "layer '" + name + "', " + Cell(static_cast<uint32_t>(i), width_) + ": ";
    // Must come before TilesetOf: with a flag bit set, the number is above every first gid and
    // would be taken for a tile of the last tileset.
    if (gid & TILE_FLAG_BITS) return Fail(where + "a flipped or rotated tile, which the game cannot draw");
    const Tileset* tileset = TilesetOf(gid);
    if (!tileset) return Fail(where + "tile " + std::to_string(gid) + " is in no tileset");
    const bool markerTile = tileset->name == MARKER_TILESET;
    // Marker tiles are recognised by their tileset's name alone, and must appear in the object
    // layer and nowhere else.
    if (markerTile != objects)
      return Fail(where + "a tile of '" + tileset->name + "'; the " + (objects ? "objects layer takes markers only" :
                  "drawn layers take chips of the chipset only"));
    // The tile's number within its tileset is the value the game stores: gid 262 with markers from
    // 257 gives 5.
    const long long value = gid - tileset->firstGid;
    // With 8 bits a value of 300 is refused, with 16 bits it fits.
    if (value > most) return Fail(where + "value " + std::to_string(value) + " does not fit " + std::to_string(bits_) + " bits");
    plane[i] = static_cast<int>(value);
  }
  return true;
}

// Writes the entries in the order "metadata order" lists, followed by the remaining properties in
// table order. With the order "bgm" and properties chipset and bgm, BGM= comes first and CHIPSET=
// second.
bool Importer::Metadata(std::string* metadata) {
  std::vector<std::string> order;
  auto listed = properties_.find(ORDER_PROPERTY);
  if (listed != properties_.end()) order = SplitOrder(listed->second);
  for (const std::string& name : order) {
    bool known = false;
    for (const MetadataKey& key : METADATA_KEYS) known = known || name == key.property;
    if (!known) return Fail("\"metadata order\" names \"" + name + "\", which is no metadata property");
  }
  // Adds the keys the order does not mention, so a property newly added in Tiled still reaches the
  // metadata.
  for (const MetadataKey& key : METADATA_KEYS)
    if (std::find(order.begin(), order.end(), key.property) == order.end()) order.push_back(key.property);
  std::vector<std::string> done;
  metadata->clear();
  for (const std::string& name : order) {
    // A name listed twice counts at its first place only, so no entry is written twice.
    if (std::find(done.begin(), done.end(), name) != done.end()) continue;
    done.push_back(name);
    auto value = properties_.find(name);
    // Being listed in the order does not create an entry; the property must exist too.
    if (value == properties_.end()) continue;
    const char* prefix = "";
    for (const MetadataKey& key : METADATA_KEYS)
      if (name == key.property) prefix = key.prefix;
    if (name == "jumper" && value->second != "A" && value->second != "B")
      return Fail("map property \"jumper\" is A or B");
    // One entry a line, no line break after the last: the game reads
    // trailing white space as one more entry.
    *metadata += (metadata->empty() ? "" : "\n") + std::string(prefix) + value->second;
  }
  return true;
}

// Checks the map as a whole, then reads tilesets, properties, layers and metadata in that
// sequence. Fields of an unexpected type may throw from the JSON library; ImportTiled catches
// that.
bool Importer::Run(const std::string& text, std::string* fmf, std::string* metadata) {
  Json map;
  try {
    map = Json::parse(text);
  } catch (const Json::parse_error& e) {
    return Fail(std::string("not a JSON map: ") + e.what());
  }
  if (!map.is_object()) return Fail("not a JSON map");
  if (map.value("infinite", false)) return Fail("an infinite map: untick Infinite in the map's properties");
  if (map.value("orientation", "orthogonal") != "orthogonal") return Fail("the map is not orthogonal");
  long long width = 0, height = 0, tileWidth = 0, tileHeight = 0;
  if (!Integer(map, "width", 1, 100000, "the map ", &width) || !Integer(map, "height", 1, 100000, "the map ", &height) ||
      !Integer(map, "tilewidth", 1, 255, "the map ", &tileWidth) ||
      !Integer(map, "tileheight", 1, 255, "the map ", &tileHeight))
    return false;
  width_ = static_cast<uint32_t>(width);
  height_ = static_cast<uint32_t>(height);
  // Both must precede the layers: tilesets give the base of the tile numbers, and the "bits"
  // property sets the largest value a cell may hold.
  if (!ReadTilesets(map) || !ReadProperties(map)) return false;

  FmfImage image;
  image.width = width_;
  image.height = height_;
  image.chipWidth = static_cast<int>(tileWidth);
  image.chipHeight = static_cast<int>(tileHeight);
  image.bits = bits_;
  // Room for all five planes, as layers may come in any order; the unused ones are cut off below.
  image.planes.assign(MAX_LAYERS, {});
  auto layers = map.find("layers");
  if (layers == map.end() || !layers->is_array()) return Fail("the map has no \"layers\" list");
  std::array<bool, MAX_LAYERS> seen{};
  for (const Json& layer : *layers)
    if (!ReadLayer(layer, &image, &seen)) return false;
  // Counts the layers present without a gap from back upwards, because the file stores a count and
  // not which layers exist. With back, middle and front the count is 2, and front is then reported
  // because terrain is missing.
  image.layers = 0;
  while (image.layers < MAX_LAYERS && seen[static_cast<size_t>(image.layers)]) ++image.layers;
  if (image.layers == 0) return Fail("the map has no tile layer 'back'");
  for (int l = image.layers; l < MAX_LAYERS; ++l)
    if (seen[static_cast<size_t>(l)])
      return Fail(std::string("layer '") + LAYER_NAMES[l] + "' is there but layer '" + LAYER_NAMES[image.layers] +
                  "' is missing");
  image.planes.resize(static_cast<size_t>(image.layers));
  // Comes before the chips are written, so *fmf is untouched on any failure, while *metadata may
  // already have been changed.
  if (!Metadata(metadata)) return false;
  *fmf = image.Bytes();
  return true;
}

}  // namespace

// Builds the Tiled map from an FMF file and its metadata. Whatever Tiled or the importer could not
// hold is refused: unknown or repeated entries, values beyond a tileset's 256 tiles, a chipset
// named like the marker tileset. *json is set only on success.
bool ExportTiled(const std::string& fmf, const std::string& metadata, const TiledTilesets& tilesets,
                 std::string* json, std::string* error) {
  FmfHeader header;
  if (!ReadFmfHeader(fmf, &header)) {
    *error = "not an FMF file";
    return false;
  }
  const uint32_t size = header.size, width = header.width, height = header.height;
  const int chipWidth = header.chipWidth, chipHeight = header.chipHeight, layers = header.layers, bits = header.bits;
  const uint64_t bytesPerValue = header.BytesPerValue();
  if (bits != 8 && bits != 16) {
    *error = "bits per value is " + std::to_string(bits) + ", not 8 or 16";
    return false;
  }
  // The limits on width and height match those of Importer::Run. They also keep the 64-bit size
  // products below from overflowing, and the chip size test prevents a division by zero.
  if (width == 0 || height == 0 || width > 100000 || height > 100000 || layers == 0 || layers > MAX_LAYERS ||
      chipWidth == 0 || chipHeight == 0) {
    *error = "a map of " + std::to_string(width) + " x " + std::to_string(height) + " chips of " +
             std::to_string(chipWidth) + " x " + std::to_string(chipHeight) + " in " + std::to_string(layers) +
             " layers cannot be a Tiled map";
    return false;
  }
  const uint64_t cells = static_cast<uint64_t>(width) * height;
  // The 20 is the header's length. A 20 x 15 map with 5 layers of 8 bits has 1500 bytes of data in
  // a file of 1520. The loop below reads without bounds checks because of this test.
  if (size != cells * static_cast<uint64_t>(layers) * bytesPerValue || fmf.size() != 20 + uint64_t{size}) {
    *error = "its chip data is not the size its header gives (a damaged file)";
    return false;
  }

  OrderedJson properties = OrderedJson::array();
  // Kept as a map property so that the importer can write the file with the same number of bits.
  properties.push_back(OrderedJson{{"name", BITS_PROPERTY}, {"type", "int"}, {"value", bits}});
  std::istringstream entries(metadata);
  std::string order;
  std::map<std::string, bool> given;
  // Entries are split at white space, so each word must be one: "MOVE03=stage1_3" becomes the
  // property "exit 3" with the value "stage1_3".
  for (std::string entry; entries >> entry;) {
    const MetadataKey* match = nullptr;
    for (const MetadataKey& key : METADATA_KEYS)
      if (entry.compare(0, std::string(key.prefix).size(), key.prefix) == 0) match = &key;
    if (!match) {
      *error = "the metadata entry '" + entry + "' is none of CHIPSET=, BGM=, BACK=, JUMPER=, MOVE01= ... MOVE07=";
      return false;
    }
    // The importer keeps one value per property name, so a repeated entry would be lost on the way
    // back.
    if (given[match->property]) {
      *error = std::string("the metadata gives ") + match->prefix + " twice";
      return false;
    }
    given[match->property] = true;
    properties.push_back(StringProperty(match->property, entry.substr(std::string(match->prefix).size())));
    order += (order.empty() ? "" : ", ") + std::string(match->property);
  }
  properties.push_back(StringProperty(ORDER_PROPERTY, order));
  // Used as the tileset's name when the metadata has no CHIPSET= entry or an empty one.
  std::string chipsetName = "chipset";
  for (const auto& property : properties)
    if (property["name"] == "chipset" && !property["value"].get<std::string>().empty())
      chipsetName = property["value"].get<std::string>();
  // The importer tells markers from chips by this name, so a chipset using it would have its tiles
  // refused in the drawn layers.
  if (chipsetName == MARKER_TILESET) {
    *error = "a chipset may not be called 'markers', the name of the marker tileset";
    return false;
  }

  OrderedJson layerList = OrderedJson::array();
  // The grids are written one map row a line, as Tiled shows them; the
  // JSON writer would put every number on a line of its own.
  std::vector<std::string> grids;
  for (int l = 0; l < layers; ++l) {
    const bool objects = l == 4;
    std::vector<uint32_t> gids(cells);
    for (uint64_t i = 0; i < cells; ++i) {
      // Layers lie one after another behind the header: cell 5 of layer 1 in a map of 300 cells
      // with 8 bits is at 20 + 305 = 325.
      const uint64_t at = 20 + (static_cast<uint64_t>(l) * cells + i) * bytesPerValue;
      // The cast to uint8_t matters where char is signed; without it a byte of 200 would turn into
      // a huge value. The second byte of a 16-bit value is the high one.
      uint32_t value = static_cast<uint8_t>(fmf[at]);
      if (bytesPerValue == 2) value |= static_cast<uint32_t>(static_cast<uint8_t>(fmf[at + 1])) << 8;
      if (objects ? value != NO_MARKER && value > 255 : value > 255) {
        *error = std::string("layer '") + LAYER_NAMES[l] + "', " + Cell(static_cast<uint32_t>(i), width) + ": value " +
                 std::to_string(value) + " has no tile (a tileset has 256)";
        return false;
      }
      // Marker 0 is a real marker and becomes gid 257; only 255 is empty. In a drawn layer 0 is
      // the empty cell, so chip tile 0 (gid 1) is never written.
      if (objects)
        gids[i] = value == NO_MARKER ? 0 : MARKER_FIRST_GID + value;
      else
        gids[i] = value == 0 ? 0 : CHIPSET_FIRST_GID + value;
    }
    std::string grid = "[";
    for (uint64_t i = 0; i < cells; ++i) {
      // Starts a new text line at the first cell of a map row.
      if (i % width == 0) grid += "\n    ";
      grid += std::to_string(gids[i]) + (i + 1 < cells ? "," : "");
    }
    grids.push_back(grid + "\n   ]");
    // The data is a placeholder string such as "@grid0@", replaced by the grid's text once the
    // JSON is written.
    layerList.push_back(OrderedJson{{"data", "@grid" + std::to_string(l) + "@"},
                                    {"height", height},
                                    {"id", l + 1},
                                    {"name", LAYER_NAMES[l]},
                                    {"opacity", 1},
                                    {"type", "tilelayer"},
                                    {"visible", true},
                                    {"width", width},
                                    {"x", 0},
                                    {"y", 0}});
  }

  // Only chips with a type get an entry; Tiled needs none for plain tiles.
  OrderedJson chipTiles = OrderedJson::array();
  for (int v = 0; v < 256; ++v)
    if (!tilesets.chipTypes[static_cast<size_t>(v)].empty())
      chipTiles.push_back(OrderedJson{
          {"id", v}, {"properties", OrderedJson::array({StringProperty("type", tilesets.chipTypes[static_cast<size_t>(v)])})}});
  // Whole chips across the picture; a remainder at the right edge is not counted. A picture 512
  // wide with chips of 32 has 16 columns.
  const int columns = tilesets.chipsetPictureWidth / chipWidth;
  OrderedJson chipset{{"columns", columns},
                      {"firstgid", CHIPSET_FIRST_GID},
                      {"image", tilesets.chipsetPicture},
                      {"imageheight", tilesets.chipsetPictureHeight},
                      {"imagewidth", tilesets.chipsetPictureWidth},
                      {"margin", 0},
                      {"name", chipsetName},
                      {"spacing", 0},
                      {"tilecount", columns * (tilesets.chipsetPictureHeight / chipHeight)},
                      {"tileheight", chipHeight},
                      {"tiles", chipTiles},
                      {"tilewidth", chipWidth}};
  OrderedJson markerTiles = OrderedJson::array();
  // Value 255 is left out because it means no marker. The tile shows both the legend character and
  // the marker's name as properties.
  for (const auto& [value, name] : tilesets.markerNames)
    if (value >= 0 && value < NO_MARKER)
      markerTiles.push_back(OrderedJson{{"id", value},
                                        {"properties", OrderedJson::array({StringProperty("character", std::string(1, name.first)),
                                                                           StringProperty("marker", name.second)})}});
  // 512 / 32 gives 16 columns, and 16 x 16 gives the 256 marker tiles.
  const int markerColumns = MARKER_PICTURE_SIDE / MARKER_TILE_SIZE;
  OrderedJson markers{{"columns", markerColumns},
                      {"firstgid", MARKER_FIRST_GID},
                      {"image", tilesets.markerPicture},
                      {"imageheight", MARKER_PICTURE_SIDE},
                      {"imagewidth", MARKER_PICTURE_SIDE},
                      {"margin", 0},
                      {"name", MARKER_TILESET},
                      {"spacing", 0},
                      {"tilecount", markerColumns * markerColumns},
                      {"tileheight", MARKER_TILE_SIZE},
                      {"tiles", markerTiles},
                      {"tilewidth", MARKER_TILE_SIZE}};

  // The layer ids run from 1 to layers, so the next free one is layers + 1.
  OrderedJson map{{"compressionlevel", -1},
                  {"height", height},
                  {"infinite", false},
                  {"layers", layerList},
                  {"nextlayerid", layers + 1},
                  {"nextobjectid", 1},
                  {"orientation", "orthogonal"},
                  {"properties", properties},
                  {"renderorder", "right-down"},
                  {"tiledversion", "1.8.2"},
                  {"tileheight", chipHeight},
                  {"tilesets", OrderedJson::array({chipset, markers})},
                  {"tilewidth", chipWidth},
                  {"type", "map"},
                  {"version", "1.8"},
                  {"width", width}};
  std::string text;
  try {
    // The writer throws on text that is not valid UTF-8, which can only come from strings passed
    // in, such as the metadata.
    text = map.dump(1);
  } catch (const OrderedJson::exception&) {
    *error = "its metadata is not UTF-8 text, which Tiled maps hold";
    return false;
  }
  for (int l = 0; l < layers; ++l) {
    // The quotes belong to the mark, so the string becomes a real JSON list. The ordered map
    // writes "layers" before "properties" and "tilesets", so the first match is the layer's data
    // even if a property holds the same text.
    const std::string mark = "\"@grid" + std::to_string(l) + "@\"";
    text.replace(text.find(mark), mark.size(), grids[static_cast<size_t>(l)]);
  }
  *json = text + "\n";
  return true;
}

// Runs the importer and turns JSON type errors into an ordinary failure message. baseDir is the
// folder that external tilesets are looked up in.
bool ImportTiled(const std::string& json, const std::string& origin, const std::string& baseDir, std::string* fmf,
                 std::string* metadata, std::string* error) {
  Importer importer(origin, baseDir, error);
  try {
    return importer.Run(json, fmf, metadata);
  } catch (const Json::exception& e) {
    // A field of another type than Tiled writes (a number as text ...).
    *error = origin + ": not a map as Tiled writes it: " + e.what();
    return false;
  }
}

// Reads exactly 256 chip types separated by commas or line breaks, in value order. An empty field
// between commas counts as a chip without a type: "A,,B" fills three values.
bool ReadChipTable(const std::string& text, std::array<std::string, 256>* types) {
  std::string word;
  size_t value = 0;
  // The added line break closes the last field when the text does not end with one.
  for (char c : text + "\n") {
    if (c == ',' || c == '\n') {
      while (!word.empty() && (word.back() == '\r' || word.back() == ' ')) word.pop_back();
      // Skips blank lines and the empty rest after a comma at a line's end, so "A,B," on a line
      // gives two values.
      if (word.empty() && c == '\n') continue;
      // Stops a 257th field before it would be written past the array.
      if (value >= types->size()) return false;
      (*types)[value++] = word;
      word.clear();
    } else {
      word += c;
    }
  }
  return value == types->size();
}

// Maps marker values to their character and name. ReadLegendFile checks the file and supplies the
// values; the text is then read again for the comments, which serve as names. A marker without a
// comment is named by its character, and of two characters with one value the later line wins.
bool ReadMarkerNames(const std::string& path, std::map<int, std::pair<char, std::string>>* names,
                     std::string* error) {
  std::map<char, int> legend;
  if (!ReadLegendFile(path, &legend, error)) return false;
  std::string text;
  ReadText(path, &text);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Passes over lines that are not of the form "C VALUE" or whose character the legend does not
    // have.
    if (line.size() < 3 || line[1] != ' ' || line[0] == '#' || !legend.count(line[0])) continue;
    std::istringstream words(line.substr(2));
    std::string value, what, word;
    words >> value;
    while (words >> word) what += (what.empty() ? "" : " ") + word;
    // Compares the number as written with the legend's value, so only a line that agrees with the
    // legend supplies a name.
    if (std::to_string(legend[line[0]]) != value) continue;
    (*names)[legend[line[0]]] = {line[0], what.empty() ? std::string(1, line[0]) : what};
  }
  return true;
}

// Reads the size from the start of a PNG without decoding it: an 8-byte signature, then the IHDR
// chunk with its name at 12, the width at 16 and the height at 20. Hence at least 24 bytes are
// needed.
bool PngSize(const std::string& bytes, int* width, int* height) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return false;
  // PNG numbers have the highest byte first: 0, 0, 2, 0 is 512.
  auto big = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  // The limit also ensures that both numbers fit an int.
  if (big(16) > 100000 || big(20) > 100000) return false;
  *width = static_cast<int>(big(16));
  *height = static_cast<int>(big(20));
  return true;
}

}  // namespace maptool
