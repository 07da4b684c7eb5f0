/*
 * Reads a hand-written map source and packs it into the bytes of an FMF file plus its metadata
 * text. Read loads the file and passes it to Parse, which goes through the lines once, collecting
 * settings, legends and raw grid rows. Resolve then settles the size and turns characters into
 * values, because legends, bits and the layer count may come after the grids they apply to. Bytes
 * and MetadataText are for use after a successful parse. Parse clears nothing at its start, so a
 * MapSource takes one source.
 */
#include "map_source.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "chip_list.h"

namespace maptool {

// The position is the layer's index in the file and in the per-layer arrays; index 4, the objects,
// falls back on the markers' characters instead of the chipset's.
const char* const LAYER_NAMES[MAX_LAYERS] = {"back", "middle", "terrain", "front", "objects"};

namespace {

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Accepts the name or the index, so "terrain" and "2" both give 2; -1 for anything else.
int LayerIndex(const std::string& word) {
  for (int i = 0; i < MAX_LAYERS; ++i)
    if (word == LAYER_NAMES[i] || word == std::to_string(i)) return i;
  return -1;
}

// The whole word must be a decimal number from low to high, both included; otherwise *out stays as
// it was. A sign or leading zeros pass, a trailing letter does not.
bool ParseNumber(const std::string& word, long low, long high, long* out) {
  if (word.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

// "C VALUE [comment]": false when the line is not one.
bool ParseLegendLine(const std::string& line, char* character, long* value) {
  // The character is exactly the first one on the line and a space must follow, so '#' can be a
  // legend character too; a space or tab cannot.
  if (line.size() < 3 || line[1] != ' ' || line[0] == ' ' || line[0] == '\t') return false;
  std::istringstream rest(line.substr(2));
  std::string word;
  if (!(rest >> word)) return false;
  if (!ParseNumber(word, 0, 65535, value)) return false;
  *character = line[0];
  return true;
}

// ReadText opens files in binary mode, so lines with Windows endings can still carry their
// carriage return.
void StripCarriageReturn(std::string* line) {
  if (!line->empty() && line->back() == '\r') line->pop_back();
}

}  // namespace

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return true;
}

// Needs one plane for each layer, filled with width * height values, as Resolve leaves them; the
// size field is computed from the dimensions, not measured.
std::string FmfImage::Bytes() const {
  const uint32_t bytesPerValue = bits == 8 ? 1 : 2;
  const uint32_t size = width * height * static_cast<uint32_t>(layers) * bytesPerValue;
  std::string out = "FMF_";
  for (uint32_t word : {size, width, height})
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((word >> shift) & 0xFF);
  out += static_cast<char>(chipWidth);
  out += static_cast<char>(chipHeight);
  out += static_cast<char>(layers);
  out += static_cast<char>(bits);
  for (int l = 0; l < layers; ++l)
    for (int value : planes[static_cast<size_t>(l)]) {
      // Low byte first: 300 is written as 44, then 1.
      out += static_cast<char>(value & 0xFF);
      if (bytesPerValue == 2) out += static_cast<char>((value >> 8) & 0xFF);
    }
  return out;
}

std::string MapSource::MetadataText() const {
  std::string out;
  for (size_t i = 0; i < metadata.size(); ++i) out += (i ? "\n" : "") + metadata[i];
  return out;
}

// Adds to *legend without clearing it; a character met again takes the later value. On failure the
// entries read so far remain.
bool ReadLegendFile(const std::string& path, std::map<char, int>* legend, std::string* error) {
  std::string text;
  if (!ReadText(path, &text)) {
    *error = path + ": cannot open";
    return false;
  }
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    StripCarriageReturn(&line);
    char character = 0;
    long value = 0;
    // Tried before the comment test, because a line such as "# 12" gives '#' the value 12, while
    // "# walls" fails here and is skipped as a comment below.
    if (ParseLegendLine(line, &character, &value)) {
      (*legend)[character] = static_cast<int>(value);
      continue;
    }
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    *error = path + ":" + std::to_string(number) + ": expected a legend line 'C VALUE'";
    return false;
  }
  return true;
}

bool MapSource::Read(const std::string& path, const std::string& chipsetDir, std::string* error) {
  std::string text;
  if (!ReadText(path, &text)) {
    *error = path + ": cannot open";
    return false;
  }
  return Parse(text, path, DirectoryOf(path), chipsetDir, error);
}

bool MapSource::Parse(const std::string& text, const std::string& origin, const std::string& baseDir,
                      const std::string& chipsetDir, std::string* error) {
  enum class Block { NONE, LEGEND, GRID } block = Block::NONE;
  int blockLayer = -1;  // -1: the legend of every layer
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    *error = origin + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    StripCarriageReturn(&line);
    // Grid lines are taken as they stand: a blank line or one starting with '#' is a row, and
    // spaces count as cells.
    if (block == Block::GRID) {
      if (line == "end") {
        block = Block::NONE;
        continue;
      }
      // The line number goes along so that Resolve can still point at the row.
      grids_[static_cast<size_t>(blockLayer)].push_back({line, number});
      continue;
    }
    if (block == Block::LEGEND) {
      if (line == "end") {
        block = Block::NONE;
        continue;
      }
      char character = 0;
      long value = 0;
      if (ParseLegendLine(line, &character, &value)) {
        auto& legend = blockLayer < 0 ? commonLegend_ : layerLegend_[static_cast<size_t>(blockLayer)];
        legend[character] = static_cast<int>(value);
        continue;
      }
      size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      return fail("expected a legend line 'C VALUE' or 'end'");
    }

    std::istringstream words(line);
    std::vector<std::string> w;
    // A '#' starts a comment only at the beginning of a word, so a name such as a#b stays whole.
    for (std::string word; words >> word;) {
      if (word[0] == '#') break;
      w.push_back(word);
    }
    if (w.empty()) continue;
    const std::string& command = w[0];
    // Counts arguments without the command itself; a command with the wrong number falls through
    // to the last branch and is refused.
    auto need = [&](size_t count) { return w.size() == count + 1; };
    if (command == "chipset" && need(1)) {
      metadata.push_back("CHIPSET=" + w[1]);
      ChipList chips;
      std::string why;
      if (!chips.Read(chipsetDir + "/" + w[1] + ".chips", &why)) return fail(why);
      // Replaces the legend of an earlier chipset line, whereas markers files add up.
      chipLegend_ = chips.legend;
    } else if (command == "bgm" && need(1)) {
      metadata.push_back("BGM=" + w[1]);
    } else if (command == "back" && need(1)) {
      metadata.push_back("BACK=" + w[1]);
    } else if (command == "exit" && need(2)) {
      long exit = 0;
      if (!ParseNumber(w[1], 1, 7, &exit)) return fail("exit numbers are 1-7");
      // Written from the number read, so "07" or "+3" still make two digits.
      metadata.push_back("MOVE0" + std::to_string(exit) + "=" + w[2]);
    } else if (command == "jumper" && need(1)) {
      if (w[1] != "A" && w[1] != "B") return fail("jumper is A or B");
      metadata.push_back("JUMPER=" + w[1]);
    } else if (command == "meta" && need(1)) {
      metadata.push_back(w[1]);
    } else if (command == "markers" && need(1)) {
      std::string why;
      if (!ReadLegendFile(baseDir + "/" + w[1], &markerLegend_, &why)) return fail(why);
    } else if (command == "size" && need(2)) {
      long width = 0, height = 0;
      if (!ParseNumber(w[1], 1, 100000, &width) || !ParseNumber(w[2], 1, 100000, &height))
        return fail("size W H, both 1-100000");
      sizeWidth_ = static_cast<uint32_t>(width);
      sizeHeight_ = static_cast<uint32_t>(height);
      hasSize_ = true;
    } else if (command == "chip" && need(2)) {
      long width = 0, height = 0;
      if (!ParseNumber(w[1], 1, 255, &width) || !ParseNumber(w[2], 1, 255, &height))
        return fail("chip W H, both 1-255");
      fmf.chipWidth = static_cast<int>(width);
      fmf.chipHeight = static_cast<int>(height);
    } else if (command == "bits" && need(1)) {
      if (w[1] != "8" && w[1] != "16") return fail("bits is 8 or 16");
      fmf.bits = std::atoi(w[1].c_str());
    } else if (command == "layers" && need(1)) {
      long layers = 0;
      if (!ParseNumber(w[1], 0, MAX_LAYERS, &layers)) return fail("layers is 0-5");
      fmf.layers = static_cast<int>(layers);
    } else if (command == "fill" && need(2)) {
      int layer = LayerIndex(w[1]);
      long value = 0;
      if (layer < 0) return fail("unknown layer '" + w[1] + "'");
      if (!ParseNumber(w[2], 0, 65535, &value)) return fail("fill values are 0-65535");
      fill_[static_cast<size_t>(layer)] = static_cast<int>(value);
      fillLine_[static_cast<size_t>(layer)] = number;
    } else if (command == "legend" && w.size() <= 2) {
      // A bare "legend" serves the layers in common; one with a layer name takes precedence over
      // it there.
      blockLayer = w.size() == 2 ? LayerIndex(w[1]) : -1;
      if (w.size() == 2 && blockLayer < 0) return fail("unknown layer '" + w[1] + "'");
      block = Block::LEGEND;
    } else if (command == "layer" && need(1)) {
      blockLayer = LayerIndex(w[1]);
      if (blockLayer < 0) return fail("unknown layer '" + w[1] + "'");
      // A second grid would append its rows to the first one's.
      if (hasGrid_[static_cast<size_t>(blockLayer)]) return fail("layer " + w[1] + " is given twice");
      hasGrid_[static_cast<size_t>(blockLayer)] = true;
      block = Block::GRID;
    } else {
      return fail("cannot read '" + line + "'");
    }
  }
  if (block != Block::NONE) return fail("missing 'end'");
  return Resolve(origin, error);
}

// Checks the shape of the grids first, then fills the planes, then refuses grids beyond the layer
// count. The planes may be partly filled when it fails.
bool MapSource::Resolve(const std::string& origin, std::string* error) {
  uint32_t width = sizeWidth_, height = sizeHeight_;
  bool known = hasSize_;
  for (int l = 0; l < MAX_LAYERS; ++l) {
    if (!hasGrid_[static_cast<size_t>(l)]) continue;
    const auto& rows = grids_[static_cast<size_t>(l)];
    if (rows.empty()) {
      *error = origin + ": layer " + LAYER_NAMES[l] + " has no rows";
      return false;
    }
    uint32_t w = static_cast<uint32_t>(rows[0].text.size()), h = static_cast<uint32_t>(rows.size());
    // Without a size line the first drawn layer sets the size, and the other grids must match it.
    // With "size 20 15", a grid of 14 rows is refused.
    if (!known) {
      width = w;
      height = h;
      known = true;
    }
    if (h != height) {
      *error = origin + ":" + std::to_string(rows[0].line) + ": layer " + LAYER_NAMES[l] + " has " +
               std::to_string(h) + " rows, the map " + std::to_string(height);
      return false;
    }
    for (const Row& row : rows)
      if (row.text.size() != width) {
        *error = origin + ":" + std::to_string(row.line) + ": row of " + std::to_string(row.text.size()) +
                 " columns, the map has " + std::to_string(width);
        return false;
      }
  }
  // Reached with neither grid nor size, or with a first grid whose rows are empty lines, which
  // gives width 0.
  if (!known || width == 0 || height == 0) {
    *error = origin + ": no grid and no size: the map is empty";
    return false;
  }
  // Applies to fills and legend values alike: with 8 bits, 255 fits and 256 is refused.
  const int most = fmf.bits == 8 ? 255 : 65535;
  fmf.width = width;
  fmf.height = height;
  fmf.planes.assign(static_cast<size_t>(fmf.layers), {});
  for (int l = 0; l < fmf.layers; ++l) {
    auto& plane = fmf.planes[static_cast<size_t>(l)];
    // "bits" may come after "fill", so a fill is checked only now.
    if (fill_[static_cast<size_t>(l)] > most) {
      *error = origin + ":" + std::to_string(fillLine_[static_cast<size_t>(l)]) + ": fill value " +
               std::to_string(fill_[static_cast<size_t>(l)]) + " does not fit " + std::to_string(fmf.bits) + " bits";
      return false;
    }
    plane.assign(static_cast<size_t>(width) * height, fill_[static_cast<size_t>(l)]);
    // A layer without a grid keeps the fill value in all its cells.
    if (!hasGrid_[static_cast<size_t>(l)]) continue;
    const std::map<char, int>& fallback = l == 4 ? markerLegend_ : chipLegend_;
    const auto& rows = grids_[static_cast<size_t>(l)];
    for (uint32_t r = 0; r < height; ++r)
      for (uint32_t c = 0; c < width; ++c) {
        char character = rows[r].text[c];
        // Searched from the most specific: the layer's own legend, the common one, then the
        // markers or the chipset. If the layer's legend gives 'x' the value 7 and the common one
        // gives it 3, the cell becomes 7.
        const std::map<char, int>* sources[] = {&layerLegend_[static_cast<size_t>(l)], &commonLegend_, &fallback};
        int value = -1;
        for (const auto* legend : sources) {
          auto found = legend->find(character);
          if (found != legend->end()) {
            value = found->second;
            break;
          }
        }
        if (value < 0 || value > most) {
          *error = origin + ":" + std::to_string(rows[r].line) + ": column " + std::to_string(c + 1) + ": " +
                   (value < 0 ? "'" + std::string(1, character) + "' is not in the legend of layer " + LAYER_NAMES[l]
                              : "value " + std::to_string(value) + " does not fit " + std::to_string(fmf.bits) + " bits");
          return false;
        }
        // Row by row: with width 20, row 2 and column 5 go to index 45.
        plane[static_cast<size_t>(r) * width + c] = value;
      }
  }
  // A grid for a layer the file will not hold would be lost without notice, so it is an error.
  for (int l = fmf.layers; l < MAX_LAYERS; ++l)
    if (hasGrid_[static_cast<size_t>(l)]) {
      *error = origin + ": layer " + LAYER_NAMES[l] + " is drawn but the map has " + std::to_string(fmf.layers) + " layers";
      return false;
    }
  return true;
}

}  // namespace maptool
