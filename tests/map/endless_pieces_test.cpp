// Our nine endless pieces as built into the game folder: any two must join
// and every one must give a falling player somewhere to come back to.
#include <gtest/gtest.h>

#include <string>

#include "map/chip_type.h"
#include "map/fmf_buffer.h"
#include "map/map.h"
#include "map/map_data_endless.h"
#include "map/object_marker.h"
#include "map_sandbox.h"

namespace {

class EndlessPiecesTest : public GameFolderTest {};

constexpr uint32_t GROUND_ROW = 15;

TEST_F(EndlessPiecesTest, EveryPieceJoinsEveryOtherAndHasASafePointAtItsLeftEdge) {
  Map& map = *new Map(true);  // the endless chipset, for the chip types
  EXPECT_TRUE(platform::TakeShownBoxes().empty());
  ASSERT_NE(backgroundImage, -1);
  auto type = [&](const FmfBuffer& piece, uint32_t col, uint32_t row) {
    return map.ChipTypeOf(piece.GetValue(2, col, row));
  };
  const auto& pieces = static_cast<MapDataEndless&>(*map.data).pieces;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const FmfBuffer& piece = pieces[k];
    const std::string name = "endless_0" + std::to_string(k + 1);
    ASSERT_EQ(piece.width, MapDataEndless::BLOCK_COLUMNS) << name;
    ASSERT_EQ(piece.height, pieces[0].height) << name;
    // The same ground at both edges: open air down to the ground row, then
    // solid to the bottom.
    for (uint32_t col : {0u, 1u, 20u, 21u})
      for (uint32_t row = 0; row < piece.height; ++row) {
        if (k == 0 && col <= 1) break;  // the start's left edge is the map's
        EXPECT_EQ(type(piece, col, row), row < GROUND_ROW ? SPACE : WALL) << name << " " << col << "," << row;
      }
    // A pit is open all the way down.
    for (uint32_t col = 0; col < piece.width; ++col) {
      if (type(piece, col, GROUND_ROW) != SPACE || piece.GetValue(2, col, GROUND_ROW) != 0) continue;
      for (uint32_t row = GROUND_ROW; row < piece.height; ++row)
        EXPECT_EQ(type(piece, col, row), SPACE) << name << " pit " << col << "," << row;
    }
    bool safePoint = false, entrance = false;
    for (uint32_t col = 0; col < piece.width; ++col)
      for (uint32_t row = 0; row < piece.height; ++row) {
        const int marker = piece.GetValue(4, col, row);
        if (marker == MARKER_SAFE_POINT && col <= 3 && row + 1 < piece.height &&
            piece.GetValue(4, col, row + 1) != MARKER_SAFE_POINT) {
          safePoint = true;
          EXPECT_EQ(type(piece, col, row + 1), WALL) << name << ": a safe point stands on the ground";
        }
        entrance = entrance || marker == MARKER_ENTRANCE_0;
        EXPECT_FALSE(marker >= MARKER_EXIT_1 && marker <= MARKER_EXIT_7) << name << " has an exit";
        EXPECT_NE(marker, MARKER_PIT) << name;
      }
    EXPECT_TRUE(safePoint) << name;
    EXPECT_EQ(entrance, k == 0) << name;
  }
}

}  // namespace
