/*
 * Decodes the header, notes sizes that disagree as comments, then prints each shown layer as a
 * legend and a grid of characters. A layer's values are read before its legend is made, since the
 * distinct ones decide which characters are needed. Short data does not stop the dump, but a
 * missing header or a layer with more distinct values than characters does, and *out is then left
 * alone.
 */
#include "fmf_dump.h"

#include <set>
#include <sstream>
#include <vector>

#include "chip_list.h"
#include "fmf_header.h"
#include "map_source.h"

namespace maptool {

namespace {

// Spare characters in the order they are handed out. '?' is left out because it stands for missing
// values.
const char* const POOL =
    ".#0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!$%&*+/<=>@^_~:;()[]{}|,'\"`";
// Largest grid printed, in cells per layer; it also bounds the memory a damaged width and height
// can ask for.
constexpr uint64_t MOST_CELLS = 4000000;

}  // namespace

bool DumpFmf(const std::string& bytes, const DumpOptions& options, std::string* out, std::string* error) {
  FmfHeader header;
  if (!ReadFmfHeader(bytes, &header)) {
    *error = "not an FMF file (it needs a 20-byte header starting with FMF_)";
    return false;
  }
  const uint32_t size = header.size, width = header.width, height = header.height;
  const int chipWidth = header.chipWidth, chipHeight = header.chipHeight, layers = header.layers, bits = header.bits;
  const uint64_t bytesPerValue = header.BytesPerValue();
  const uint64_t present = bytes.size() - 20;
  // The smaller of what the header promises and what follows it: bytes beyond the promised size
  // are not read as cells.
  const uint64_t block = present < size ? present : size;
  std::ostringstream text;
  text << "# FMF_: " << width << " x " << height << " chips of " << chipWidth << " x " << chipHeight << ", "
       << layers << " layers, " << bits << " bits, " << size << " bytes of chip data";
  if (present < size) text << " (truncated: only " << present << " present)";
  // A 20 x 15 map with 3 layers of 16 bits needs 20 * 15 * 3 * 2 = 1800 bytes.
  const uint64_t expected = static_cast<uint64_t>(width) * height * static_cast<uint64_t>(layers) * bytesPerValue;
  if (expected > size) text << " (short of the " << expected << " bytes the planes need)";
  text << "\n";
  if (options.metadata) {
    std::istringstream entries(*options.metadata);
    for (std::string entry; entries >> entry;) text << "meta " << entry << "\n";
  }
  // A bit count other than 8 is read as two bytes per value, so it is printed as 16.
  text << "chip " << chipWidth << " " << chipHeight << "\nbits " << (bits == 8 ? 8 : 16) << "\n";
  const int shown = layers < MAX_LAYERS ? layers : MAX_LAYERS;
  text << "layers " << shown << "\n";
  if (layers > MAX_LAYERS) text << "# layers " << MAX_LAYERS << "-" << layers - 1 << " are not shown\n";
  if (width == 0 || height == 0 || static_cast<uint64_t>(width) * height > MOST_CELLS) {
    text << "# no grid: " << width << " x " << height << " cannot be printed\n";
    *out = text.str();
    return true;
  }
  text << "size " << width << " " << height << "\n";

  for (int l = 0; l < shown; ++l) {
    std::vector<int> values(static_cast<size_t>(width) * height);
    std::set<int> distinct;
    for (uint64_t i = 0; i < values.size(); ++i) {
      // Planes lie one after the other, row by row: in a 20 x 15 map with one byte per value, cell
      // 5 of layer 2 is at 2 * 300 + 5 = 605.
      const uint64_t at = (static_cast<uint64_t>(l) * width * height + i) * bytesPerValue;
      int value = -1;
      if (at + bytesPerValue <= block) {
        value = static_cast<uint8_t>(bytes[20 + at]);
        if (bytesPerValue == 2) value |= static_cast<uint8_t>(bytes[20 + at + 1]) << 8;
      }
      values[i] = value;
      distinct.insert(value);
    }
    // Known characters first, then the pool for the rest.
    std::map<int, char> character;
    std::set<char> used;
    if (distinct.count(-1)) {
      character[-1] = '?';
      used.insert('?');
    }
    std::map<char, int> known;
    if (l == 4 && options.markers) known = *options.markers;
    if (l < 4 && options.chips) known = options.chips->legend;
    // Goes through the characters in ascending order, so a value with several characters takes the
    // first one still free.
    for (const auto& [c, value] : known)
      if (distinct.count(value) && !character.count(value) && !used.count(c)) {
        character[value] = c;
        used.insert(c);
      }
    const char* next = POOL;
    for (int value : distinct) {
      if (character.count(value)) continue;
      while (*next && used.count(*next)) ++next;
      if (!*next) {
        *error = std::string("layer ") + LAYER_NAMES[l] + " has too many different values to print as characters";
        return false;
      }
      character[value] = *next;
      used.insert(*next);
    }
    text << "legend " << LAYER_NAMES[l] << "\n";
    for (const auto& [value, c] : character) text << c << " " << value << "\n";
    text << "end\nlayer " << LAYER_NAMES[l] << "\n";
    for (uint32_t r = 0; r < height; ++r) {
      std::string row;
      for (uint32_t c = 0; c < width; ++c) row += character[values[static_cast<size_t>(r) * width + c]];
      text << row << "\n";
    }
    text << "end\n";
  }
  *out = text.str();
  return true;
}

}  // namespace maptool
