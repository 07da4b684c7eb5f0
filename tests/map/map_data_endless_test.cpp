// The endless map: blocks of 22 columns from the nine pieces, the resting
// piece every third block, slots reused after three blocks, and columns
// that must not build anything.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "map/map_data_endless.h"
#include "map_sandbox.h"

namespace {

class MapDataEndlessTest : public MapSandbox {
 protected:
  void SetUp() override {
    MapSandbox::SetUp();
    // Piece k (endless_0k) holds k in every terrain cell, so a value names
    // the piece it came from.
    for (int k = 1; k <= 9; ++k)
      WriteMap("endless_0" + std::to_string(k), "size 22 3\nfill terrain " + std::to_string(k) + "\n");
  }
  static int PieceAt(MapDataEndless& endless, uint32_t col) { return endless.GetValue(2, col, 0); }
};

TEST_F(MapDataEndlessTest, StartsWithTheFirstPieceThenRandomOnes) {
  MapDataEndless endless;
  EXPECT_EQ(endless.lastBlock, 2u);
  for (uint32_t col : {0u, 21u}) EXPECT_EQ(PieceAt(endless, col), 1);
  for (uint32_t col : {22u, 43u, 44u, 65u}) {
    EXPECT_GE(PieceAt(endless, col), 3) << col;
    EXPECT_LE(PieceAt(endless, col), 9) << col;
  }
  EXPECT_EQ(PieceAt(endless, 22), PieceAt(endless, 43));  // one block, one piece
  EXPECT_EQ(endless.lastBlock, 2u);
  EXPECT_EQ(endless.GetWidth(), 65535);
  EXPECT_EQ(endless.GetHeight(), 3);
  EXPECT_EQ(endless.GetChipWidth(), 32);
  EXPECT_EQ(endless.Load("map\\does_not_exist.fmf"), 1);
}

TEST_F(MapDataEndlessTest, EveryThirdBlockIsTheRestingPieceAndReplacesBlockZero) {
  MapDataEndless endless;
  EXPECT_EQ(PieceAt(endless, 66), 2);
  EXPECT_EQ(endless.lastBlock, 3u);
  // Block 0 shares slot 0 with block 3: it now reads the resting piece.
  EXPECT_EQ(PieceAt(endless, 0), 2);
  // Block 5 is within reach: block 4 is built on the way, so none is
  // skipped, and block 6 is the resting piece again.
  int block5 = PieceAt(endless, 110);
  EXPECT_EQ(endless.lastBlock, 5u);
  EXPECT_EQ(endless.slotBlock, (std::array<uint32_t, 3>{{3, 4, 5}}));
  EXPECT_EQ(PieceAt(endless, 66 + 66), 2);
  EXPECT_EQ(endless.lastBlock, 6u);
  EXPECT_EQ(PieceAt(endless, 110), block5);
}

TEST_F(MapDataEndlessTest, ABlockReadAgainAfterThreeNewerOnesShowsWhatItsSlotHoldsNow) {
  MapDataEndless endless;
  int block4 = PieceAt(endless, 88);
  EXPECT_EQ(endless.lastBlock, 4u);
  EXPECT_EQ(PieceAt(endless, 22), block4);  // block 1 shares slot 1
  // Consumed markers come back when the piece is copied in afresh.
  endless.SetValue(2, 88, 1, 200);
  EXPECT_EQ(endless.GetValue(2, 88, 1), 200);
  PieceAt(endless, 110);
  PieceAt(endless, 132);
  EXPECT_NE(endless.GetValue(2, 88 + 66, 1), 200);  // block 7 refills slot 1
}

// A marker handed back for a block whose slot now holds a newer piece
// would be written into that piece: it is dropped.
TEST_F(MapDataEndlessTest, AWriteIntoABlockItsSlotNoLongerHoldsIsDropped) {
  MapDataEndless endless;
  PieceAt(endless, 66);  // block 3 takes slot 0 from block 0
  endless.SetValue(2, 5, 1, 200);  // block 0
  EXPECT_EQ(endless.GetValue(2, 66 + 5, 1), 2);
  endless.SetValue(2, 66 + 5, 1, 200);  // block 3 itself
  EXPECT_EQ(endless.GetValue(2, 66 + 5, 1), 200);
}

// Far ahead is outside the map until the road gets there: a stray query
// cannot build a block thousands of columns on and leave the chain there.
TEST_F(MapDataEndlessTest, AColumnFarAheadBuildsNothing) {
  MapDataEndless endless;
  for (uint32_t col : {22u * 5, 22u * 40, 65534u, 4000000000u}) {
    EXPECT_EQ(endless.GetValue(2, col, 0), -1) << col;
    EXPECT_EQ(endless.lastBlock, 2u) << col;
  }
  EXPECT_EQ(PieceAt(endless, 22 * 4), PieceAt(endless, 22 * 4));  // within reach
  EXPECT_EQ(endless.lastBlock, 4u);
}

TEST_F(MapDataEndlessTest, HeldColumnsAreTheThreeBlocksInTheSlots) {
  MapDataEndless endless;
  EXPECT_EQ(endless.HeldColumns(), (std::pair<int, int>{0, 66}));
  PieceAt(endless, 88);
  EXPECT_EQ(endless.HeldColumns(), (std::pair<int, int>{44, 110}));
}

TEST_F(MapDataEndlessTest, NegativeAndUnbuiltColumnsBuildNothing) {
  MapDataEndless endless;
  EXPECT_EQ(endless.GetValue(2, static_cast<uint32_t>(-1), 0), -1);
  EXPECT_EQ(endless.GetValue(2, static_cast<uint32_t>(-40), 0), -1);
  endless.SetValue(2, static_cast<uint32_t>(-1), 0, 7);
  EXPECT_EQ(endless.lastBlock, 2u);
  endless.SetValue(2, 22 * 40, 0, 7);  // writing never builds
  EXPECT_EQ(endless.lastBlock, 2u);
  EXPECT_EQ(PieceAt(endless, 0), 1);
  EXPECT_EQ(endless.GetValue(2, 0, 3), -1);  // below the pieces
  EXPECT_EQ(endless.GetValue(5, 0, 0), -1);  // no such layer
}

TEST_F(MapDataEndlessTest, AMissingPieceIsWallEverywhere) {
  std::filesystem::remove("map/endless_02.fmf");
  MapDataEndless endless;
  EXPECT_EQ(PieceAt(endless, 66), -1);
  EXPECT_EQ(PieceAt(endless, 70), -1);
}

}  // namespace

namespace {

// The map's searches over the endless map: an entrance or arrival point
// that is not there must not walk 65535 columns, building block after
// block; nor may the camera's first look left of column 0.
TEST_F(MapDataEndlessTest, SearchesAndTheCameraBuildNoBlocks) {
  Map& map = NewMap(true);
  auto& endless = static_cast<MapDataEndless&>(*map.data);
  int col = -1, row = -1;
  EXPECT_FALSE(map.FindMarker(144, col, row));
  EXPECT_EQ(map.FindEntrance(0), (std::pair<float, float>{0.0f, 0.0f}));
  map.ComputeCamera(48.0f, 40.0f);
  map.ComputeCamera(-500.0f, 40.0f);
  EXPECT_EQ(endless.lastBlock, 2u);
  // A marker in the blocks held is found.
  endless.slots[1].SetValue(4, 3, 2, 144);
  ASSERT_TRUE(map.FindMarker(144, col, row));
  EXPECT_EQ(col, 25);
  EXPECT_EQ(row, 2);
}

}  // namespace
