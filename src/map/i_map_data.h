// The stage data as the map and everything else reads it: five layers of
// chip values (0 back, 1 middle, 2 terrain, 3 front, 4 objects). Story maps
// hold one FMF file (MapData); endless mode assembles pieces on the fly
// (MapDataEndless). The map owns the object and deletes it through here.
#pragma once

#include <cstdint>
#include <utility>

class IMapData {
 public:
  virtual ~IMapData() = default;
  // The chip value, or -1 for a missing layer or a cell outside the map.
  // Negative coordinates arrive as huge unsigned ones and so lie outside.
  virtual int GetValue(uint8_t layer, uint32_t col, uint32_t row) = 0;
  virtual int GetWidth() const = 0;   // in chips
  virtual int GetHeight() const = 0;  // in chips
  virtual uint8_t GetChipWidth() const = 0;   // as stored; the game draws 32
  virtual uint8_t GetChipHeight() const = 0;
  // Non-zero on success.
  virtual int Load(const char* path) = 0;
  // Stores the value (low 8 or 16 bits); ignored outside the map.
  virtual void SetValue(uint8_t layer, uint32_t col, uint32_t row, int value) = 0;
  // The columns [first, end) whose chips exist now, for searches that walk
  // the whole map: every column of a story map; of the endless map only
  // the blocks built so far and still held, so a search builds nothing.
  virtual std::pair<int, int> HeldColumns() const { return {0, GetWidth()}; }
};
