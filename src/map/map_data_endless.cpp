/*
 * Serves the map from three slots reused in turn: a read past the last block copies further pieces
 * in, while a write only reaches a block still held. lastBlock and slotBlock carry this state, so
 * a read can change what later calls see.
 */
#include "map/map_data_endless.h"

#include <climits>
#include <string>

#include "platform/platform.h"

namespace {

// A column past INT_MAX is a negative one seen unsigned. It would build a
// block far ahead and end the chain, so it simply lies outside the map.
bool IsNegative(uint32_t col) { return col > static_cast<uint32_t>(INT_MAX); }

}  // namespace

MapDataEndless::MapDataEndless() {
  for (int i = 0; i < PIECE_COUNT; ++i) {
    std::string path = "map\\endless_0" + std::to_string(i + 1) + ".fmf";
    pieces[static_cast<size_t>(i)].Read(path.c_str());
  }
  slots[0].CopyFrom(pieces[0]);
  CopyRandomPiece(1);
  CopyRandomPiece(2);
  lastBlock = 2;
}

void MapDataEndless::CopyRandomPiece(int slot) {
  // Indices count from 0, so a draw of 0 gives pieces[2], endless_03.
  int r = platform::GetRandom(RANDOM_PIECES - 1);
  slots[static_cast<size_t>(slot)].CopyFrom(pieces[static_cast<size_t>(2 + r)]);
}

void MapDataEndless::BuildBlock(uint32_t block) {
  lastBlock = block;
  // Lets SetValue tell apart blocks sharing a slot, such as 0 and 3.
  slotBlock[block % 3] = block;
  if (block % 3 == 0)
    slots[0].CopyFrom(pieces[1]);
  else
    CopyRandomPiece(static_cast<int>(block % 3));
}

int MapDataEndless::GetValue(uint8_t layer, uint32_t col, uint32_t row) {
  if (IsNegative(col)) return -1;
  uint32_t block = col / BLOCK_COLUMNS;
  // With lastBlock 2, column 109 (block 4) still builds; column 110 (block 5) returns -1.
  if (block > lastBlock + BUILD_REACH) return -1;
  while (block > lastBlock) BuildBlock(lastBlock + 1);
  return slots[block % 3].GetValue(layer, col % BLOCK_COLUMNS, row);
}

void MapDataEndless::SetValue(uint8_t layer, uint32_t col, uint32_t row, int value) {
  if (IsNegative(col)) return;
  const uint32_t block = col / BLOCK_COLUMNS;
  if (slotBlock[block % 3] != block) return;
  slots[block % 3].SetValue(layer, col % BLOCK_COLUMNS, row, value);
}

std::pair<int, int> MapDataEndless::HeldColumns() const {
  const uint32_t first = lastBlock < 2 ? 0 : lastBlock - 2;
  // The end is exclusive: lastBlock 4 gives 44 and 110.
  return {static_cast<int>(first * BLOCK_COLUMNS), static_cast<int>((lastBlock + 1) * BLOCK_COLUMNS)};
}
