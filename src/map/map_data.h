// Story-mode and ending stage data: one FMF file, read by name.
#pragma once

#include "map/fmf_buffer.h"
#include "map/i_map_data.h"

// Answers the map interface straight from one FmfBuffer: Load fills it from the file at path, and
// the reads, writes and sizes then all go to that same buffer.
class MapData : public IMapData {
 public:
  int GetValue(uint8_t layer, uint32_t col, uint32_t row) override { return fmf.GetValue(layer, col, row); }
  int GetWidth() const override { return static_cast<int>(fmf.LoadedWidth()); }
  int GetHeight() const override { return static_cast<int>(fmf.LoadedHeight()); }
  uint8_t GetChipWidth() const override { return fmf.chipWidth; }
  uint8_t GetChipHeight() const override { return fmf.chipHeight; }
  // Turns the buffer's success flag into the interface's int: 1 when read, 0 when not.
  int Load(const char* path) override { return fmf.Read(path) ? 1 : 0; }
  void SetValue(uint8_t layer, uint32_t col, uint32_t row, int value) override {
    fmf.SetValue(layer, col, row, value);
  }

  FmfBuffer fmf;
};
