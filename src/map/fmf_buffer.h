// One FMF tile-map file held in memory.
//
// FMF file layout (every multi-byte number little-endian):
//
//   offset size field       meaning
//   0      4    identifier  the ASCII bytes "FMF_"
//   4      4    size        bytes of chip data after the header (uint32)
//   8      4    width       map width in chips (uint32)
//   12     4    height      map height in chips (uint32)
//   16     1    chipWidth   chip width in pixels (the game draws 32 anyway)
//   17     1    chipHeight  chip height in pixels
//   18     1    layers      number of layers (our maps have five)
//   19     1    bits        bits per value: 8, anything else counts as 16
//   20     size chip data   `layers` planes, layer 0 first; a plane is
//                           `height` rows from the top, a row `width` values
//                           from the left; 8-bit values are bytes, 16-bit
//                           values little-endian words, both unsigned.
//
// The value of layer l at (col, row) is element
// l * width * height + row * width + col of the chip data.
//
// `size` is trusted only as far as the file goes: a file whose data block
// is shorter than `size` does not load, and a block shorter than
// width * height * layers values answers -1 for every value past its end.
// A header claiming more than MAX_CELLS cells a layer, or more than that
// many columns or rows (a side of a map with no cells at all), is damaged
// and does not load either: no map of ours comes near it, and every search
// of the object layer walks all of them.
#pragma once

#include <cstdint>
#include <memory>

class FmfBuffer {
 public:
  static constexpr size_t HEADER_SIZE = 20;
  // width * height of the largest map the game holds (4096 x 1024 cells).
  static constexpr uint64_t MAX_CELLS = uint64_t{1} << 22;

  FmfBuffer() = default;
  FmfBuffer(const FmfBuffer&) = delete;
  FmfBuffer& operator=(const FmfBuffer&) = delete;

  // Loads the file at path (a game path; '\' allowed). False when it cannot
  // be opened, its header is short, not "FMF_" or claims more than
  // MAX_CELLS cells a layer or columns or rows, or its data is truncated;
  // the buffer is then empty (every value reads -1) but keeps the header
  // bytes it read.
  bool Read(const char* path);
  // Replaces this buffer with a copy of source (the endless map's slots).
  void CopyFrom(const FmfBuffer& source);
  // Frees the data block; every value then reads -1.
  void Release();

  // Start of a layer's plane; null without data or for a missing layer.
  const uint8_t* Plane(uint8_t layer) const;
  // The value at (col, row) of layer, zero-extended; -1 outside the map, for
  // a missing layer, without data, or past the end of the data block.
  int GetValue(uint8_t layer, uint32_t col, uint32_t row) const;
  // Stores the low 8 or 16 bits of value; ignored where GetValue gives -1.
  void SetValue(uint8_t layer, uint32_t col, uint32_t row, int value);

  bool HasData() const { return data_ != nullptr; }
  // The size of the map loaded: the header's, or 0 x 0 when nothing loaded
  // (a failed read keeps a damaged header's claims, which nothing may walk).
  uint32_t LoadedWidth() const { return data_ ? width : 0; }
  uint32_t LoadedHeight() const { return data_ ? height : 0; }
  int BytesPerValue() const { return bits == 8 ? 1 : 2; }

  // The header as read, in file order.
  char identifier[4] = {0, 0, 0, 0};
  uint32_t size = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t chipWidth = 0;
  uint8_t chipHeight = 0;
  uint8_t layers = 0;
  uint8_t bits = 0;

 private:
  // Byte offset of a value inside the data block, or -1 when it has none.
  int64_t Offset(uint8_t layer, uint32_t col, uint32_t row) const;

  std::unique_ptr<uint8_t[]> data_;
};
