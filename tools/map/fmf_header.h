// The 20-byte header of an FMF map file, as the map tool's readers take it:
// "FMF_", the chip data's size, the width and height in chips (little-endian
// 32-bit words), then one byte each for the chip width and height, the layer
// count and the bits per value. What the values may be is each reader's own
// business: the dump prints a damaged file, the Tiled export refuses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace maptool {

// A little-endian 32-bit word at `at`.
inline uint32_t FmfWord(const std::string& bytes, size_t at) {
  uint32_t out = 0;
  for (int i = 3; i >= 0; --i) out = out << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return out;
}

struct FmfHeader {
  uint32_t size = 0, width = 0, height = 0;
  int chipWidth = 0, chipHeight = 0, layers = 0, bits = 0;
  uint64_t BytesPerValue() const { return bits == 8 ? 1 : 2; }
};

// False for bytes that do not start with an FMF header.
inline bool ReadFmfHeader(const std::string& bytes, FmfHeader* header) {
  if (bytes.size() < 20 || bytes.compare(0, 4, "FMF_") != 0) return false;
  *header = FmfHeader{FmfWord(bytes, 4), FmfWord(bytes, 8), FmfWord(bytes, 12), static_cast<uint8_t>(bytes[16]),
                      static_cast<uint8_t>(bytes[17]), static_cast<uint8_t>(bytes[18]), static_cast<uint8_t>(bytes[19])};
  return true;
}

}  // namespace maptool
