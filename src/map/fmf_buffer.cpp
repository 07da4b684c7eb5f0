/*
 * Loads an FMF map into one heap block and reads or changes single chip values in it. Read fills
 * the header fields first and keeps the block only if the checks pass; GetValue and SetValue both
 * go through Offset, which turns a cell into a byte position or refuses it. The block's length is
 * `size`, so the header fields and data_ must change together.
 */
#include "map/fmf_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "platform/game_files.h"

namespace {

// Lowest byte first: 0, 1, 0, 0 gives 256. The casts come before the shifts so that a high top
// byte does not shift into an int's sign.
uint32_t ReadUint32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

void FmfBuffer::Release() { data_.reset(); }

bool FmfBuffer::Read(const char* path) {
  Release();
  const std::optional<std::string> bytes = platform::ReadGameFile(path);
  if (!bytes) return false;

  uint8_t header[HEADER_SIZE] = {};
  const size_t got = std::min(bytes->size(), HEADER_SIZE);
  std::memcpy(header, bytes->data(), got);
  std::memcpy(identifier, header, 4);
  size = ReadUint32(header + 4);
  width = ReadUint32(header + 8);
  height = ReadUint32(header + 12);
  chipWidth = header[16];
  chipHeight = header[17];
  layers = header[18];
  bits = header[19];
  // The sides are checked apart from the product because 0 times a huge height is 0 and would
  // pass.
  bool ok = got == HEADER_SIZE && std::memcmp(identifier, "FMF_", 4) == 0 &&
            uint64_t{width} * height <= MAX_CELLS && width <= MAX_CELLS && height <= MAX_CELLS;

  if (ok) {
    // A damaged size field must not make us ask for gigabytes: the block can
    // be no longer than what is left of the file.
    ok = bytes->size() - HEADER_SIZE >= size;
  }
  if (ok) {
    // A size of 0 still gives a non-null block, so such a map counts as loaded though every value
    // reads -1.
    data_.reset(new (std::nothrow) uint8_t[size]);
    ok = data_ != nullptr;
    if (ok && size > 0) std::memcpy(data_.get(), bytes->data() + HEADER_SIZE, size);
  }
  if (!ok) Release();
  return ok;
}

void FmfBuffer::CopyFrom(const FmfBuffer& source) {
  // Copying onto itself would free the block before it is read.
  if (&source == this) return;
  Release();
  std::memcpy(identifier, source.identifier, 4);
  size = source.size;
  width = source.width;
  height = source.height;
  chipWidth = source.chipWidth;
  chipHeight = source.chipHeight;
  layers = source.layers;
  bits = source.bits;
  if (!source.data_) return;
  data_.reset(new (std::nothrow) uint8_t[size]);
  if (data_) std::memcpy(data_.get(), source.data_.get(), size);
}

const uint8_t* FmfBuffer::Plane(uint8_t layer) const {
  if (!data_ || layer >= layers) return nullptr;
  uint64_t offset = static_cast<uint64_t>(BytesPerValue()) * height * width * layer;
  // Checks the plane's start, not its end: a short block can stop inside the plane, so whoever
  // walks the pointer must mind `size`.
  if (offset > size) return nullptr;
  return data_.get() + offset;
}

// With 16-bit values on a 10 x 5 map, layer 2, column 3, row 1 is element (2 * 5 + 1) * 10 + 3 =
// 113, byte 226; `size` must be at least 228.
int64_t FmfBuffer::Offset(uint8_t layer, uint32_t col, uint32_t row) const {
  if (!data_ || layer >= layers || col >= width || row >= height) return -1;
  // 64-bit arithmetic: width * height * layers may not fit 32 bits in a
  // damaged header.
  uint64_t index = (static_cast<uint64_t>(layer) * height + row) * width + col;
  uint64_t offset = index * static_cast<uint64_t>(BytesPerValue());
  if (offset + static_cast<uint64_t>(BytesPerValue()) > size) return -1;
  return static_cast<int64_t>(offset);
}

int FmfBuffer::GetValue(uint8_t layer, uint32_t col, uint32_t row) const {
  int64_t offset = Offset(layer, col, row);
  if (offset < 0) return -1;
  const uint8_t* at = data_.get() + offset;
  if (bits == 8) return at[0];
  return at[0] | at[1] << 8;
}

// Storing -1 does not read back as -1 but as 255, or 65535 with 16-bit values.
void FmfBuffer::SetValue(uint8_t layer, uint32_t col, uint32_t row, int value) {
  int64_t offset = Offset(layer, col, row);
  if (offset < 0) return;
  uint8_t* at = data_.get() + offset;
  at[0] = static_cast<uint8_t>(value & 0xFF);
  if (bits != 8) at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
