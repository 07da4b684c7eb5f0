// Endless-mode stage data: an endless run to the right assembled from nine
// short FMF pieces, map\endless_01.fmf ... map\endless_09.fmf.
//
// The map is cut into blocks of 22 columns. Block 0 is endless_01, every
// block whose number is a multiple of 3 after it is the resting piece
// endless_02, and every other block is one of endless_03 ... endless_09
// drawn at random when the block is first asked for. Three slots hold
// copies of the blocks b with b mod 3 = slot, so markers consumed in a
// block come back fresh when its slot is next refilled.
//
// A query at most BUILD_REACH blocks beyond the last one builds the blocks
// up to it in order, so none is skipped; a column farther ahead, or a
// negative one, lies outside the map (-1) and builds nothing, so a stray
// query cannot end the chain. A write into a block its slot no longer
// holds (a marker handed back after the slot was refilled) is dropped.
#pragma once

#include <array>

#include "map/fmf_buffer.h"
#include "map/i_map_data.h"

class MapDataEndless : public IMapData {
 public:
  static constexpr uint32_t BLOCK_COLUMNS = 22;
  static constexpr int PIECE_COUNT = 9;
  static constexpr int RANDOM_PIECES = 7;  // endless_03 ... endless_09
  static constexpr uint32_t BUILD_REACH = 2;  // blocks beyond the last one a query may build

  // Reads the nine pieces (a missing one stays empty and reads -1 everywhere)
  // and fills the three slots for blocks 0, 1 and 2.
  MapDataEndless();

  // May first build the block col falls in, when it lies beyond the last one.
  int GetValue(uint8_t layer, uint32_t col, uint32_t row) override;
  int GetWidth() const override { return 65535; }
  int GetHeight() const override { return static_cast<int>(pieces[0].LoadedHeight()); }
  uint8_t GetChipWidth() const override { return pieces[0].chipWidth; }
  uint8_t GetChipHeight() const override { return pieces[0].chipHeight; }
  // The pieces were read by the constructor: always succeeds, reads nothing.
  int Load(const char* path) override { return 1; }
  // Writes into the block's slot; never builds a block.
  void SetValue(uint8_t layer, uint32_t col, uint32_t row, int value) override;
  // The three blocks the slots hold: the last one built and the two before.
  std::pair<int, int> HeldColumns() const override;

  std::array<FmfBuffer, PIECE_COUNT> pieces;
  std::array<FmfBuffer, 3> slots;
  uint32_t lastBlock = 2;
  std::array<uint32_t, 3> slotBlock{{0, 1, 2}};  // the block each slot holds

 private:
  void BuildBlock(uint32_t block);
  void CopyRandomPiece(int slot);
};
