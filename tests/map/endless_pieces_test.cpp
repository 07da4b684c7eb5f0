// Our nine endless pieces as built into the game folder: any two must join
// and every one must give a falling player somewhere to come back to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "map/chip_type.h"
#include "map/fmf_buffer.h"
#include "map/map.h"
#include "map/map_data_endless.h"
#include "map/object_marker.h"
#include "map_sandbox.h"
#include "input/input.h"
#include "player/player.h"
#include "shell/game_state.h"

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

// Every random piece can be crossed, without a hurt or a fall, by a
// player who walks right, jumps (holding JUMP) at a pit's edge, when
// stopped, and at the take-off points a player learns (onto the planks,
// the spring, over the thorns), and climbs a ladder it is stopped beside.
// No enemies: they are the spawner's and differ every run.
TEST_F(EndlessPiecesTest, APlayerWhoWalksJumpsAndClimbsCrossesEveryRandomPiece) {
  const std::map<int, std::vector<float>> takeOffs = {{5, {190, 290, 390}}, {6, {160}}, {8, {125, 480}}};
  for (int k = 3; k <= 9; ++k) {
    std::vector<float> jumps = takeOffs.count(k) ? takeOffs.at(k) : std::vector<float>{};
    const std::string name = "endless_0" + std::to_string(k);
    Map& map = *new Map(false);
    ASSERT_FALSE(map.OpenMap(name));
    Player* player = new Player();
    scrollX = scrollY = 0;
    playerPos = {48.0f, 15 * 32 - 32 - 0.1f};
    std::array<int, BUTTON_COUNT> held{};
    auto press = [&held](int button, bool down) {
      held[static_cast<size_t>(button)] = down ? held[static_cast<size_t>(button)] + 1 : 0;
    };
    float lastX = playerPos.first;
    int stuck = 0, jumpFor = 0, climbFor = 0;
    bool crossed = false;
    for (int frame = 0; frame < 3000 && !crossed; ++frame) {
      const float x = playerPos.first;
      stuck = x - lastX < 0.5f ? stuck + 1 : 0;
      lastX = x;
      const int ahead = static_cast<int>((x + 24) / 32), feetRow = static_cast<int>((playerPos.second + 33) / 32);
      const bool pitAhead = map.ChipTypeAt(ahead, feetRow) == SPACE && map.ChipTypeAt(ahead, feetRow + 1) == SPACE;
      const bool ladderHere = map.ChipTypeAt(static_cast<int>(x / 32), feetRow - 1) == HOLD;
      const bool takeOff = !jumps.empty() && x >= jumps.front();
      if (player->onGround && jumpFor == 0 && climbFor == 0) {
        if (stuck > 20 && ladderHere) {
          climbFor = 120;
        } else if (pitAhead || stuck > 5 || takeOff) {
          jumpFor = 30;
          if (takeOff) jumps.erase(jumps.begin());
        }
      }
      press(Input::RIGHT, climbFor == 0);
      press(Input::UP, climbFor > 0);
      press(Input::JUMP, jumpFor > 0);
      if (jumpFor > 0) --jumpFor;
      if (climbFor > 0) --climbFor;
      player->Step(held, map);
      ASSERT_EQ(player->life, player->maxLife) << name << " hurt at " << playerPos.first << "," << playerPos.second;
      ASSERT_LT(playerPos.second, 15 * 32.0f) << name << " fell at x " << playerPos.first;
      crossed = playerPos.first > 20 * 32;
    }
    EXPECT_TRUE(crossed) << name << " stopped at " << playerPos.first << "," << playerPos.second;
    player->Kill();
    map.Kill();
    RunSprites();
  }
}

}  // namespace

