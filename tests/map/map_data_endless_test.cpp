// The endless map: blocks of 22 columns from the nine pieces, the resting
// piece every third block, slots reused after three blocks, and columns
// that must not build anything.
#include <gtest/gtest.h>

#include <string>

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
  EXPECT_EQ(PieceAt(endless, 66 + 66), 2);  // block 6, and only that block is built
  EXPECT_EQ(endless.lastBlock, 6u);
}

TEST_F(MapDataEndlessTest, ABlockReadAgainAfterThreeNewerOnesShowsWhatItsSlotHoldsNow) {
  MapDataEndless endless;
  int block4 = PieceAt(endless, 88);
  EXPECT_EQ(endless.lastBlock, 4u);
  EXPECT_EQ(PieceAt(endless, 22), block4);  // block 1 shares slot 1
  // Consumed markers come back when the piece is copied in afresh.
  endless.SetValue(2, 88, 1, 200);
  EXPECT_EQ(endless.GetValue(2, 88, 1), 200);
  EXPECT_NE(endless.GetValue(2, 88 + 66, 1), 200);  // block 7 refills slot 1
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
