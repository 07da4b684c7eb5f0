// A scratch game folder with one small map for player tests. Terrain rows
// are written with these characters:
//   .  open air      #  wall          -  one-way floor
//   J  jumper        H  ladder        T  ladder top
//   X  thorn block   ^  thorns (walked through)
// Rows of the map are 32 pixels; a player standing on row g has its feet
// at 32 g and y = 32 (g - 1) - 0.1, as an entrance puts it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "input/input.h"
#include "map/chip_type.h"
#include "map/map.h"
#include "map/map_sandbox.h"
#include "player/player.h"
#include "shell/game_state.h"

// Held counts as Input makes them: 1 on the frame a button goes down,
// growing while it stays down, 0 when up.
class Pad {
 public:
  const std::array<int, BUTTON_COUNT>& Frame(std::initializer_list<int> down) {
    std::array<int, BUTTON_COUNT> next{};
    for (int b : down) next[static_cast<size_t>(b)] = held_[static_cast<size_t>(b)] + 1;
    held_ = next;
    return held_;
  }

 private:
  std::array<int, BUTTON_COUNT> held_{};
};

class PlayerSandbox : public MapSandbox {
 protected:
  void SetUp() override {
    MapSandbox::SetUp();
    WriteChipSet("test",
                 {{1, "WALL"}, {2, "WALL_T"}, {3, "JUMP"}, {4, "HOLD"}, {5, "HOLD_T"}, {6, "DAMAGE"}, {7, "DAMAGE_T"}},
                 "function UseLua(chip) return false end\n");
    scrollX = scrollY = 0;
    liveThrows = 0;
  }

  // Loads a map of these terrain rows and makes a player standing on it.
  Map& Load(const std::vector<std::string>& rows) {
    std::string source =
        "meta CHIPSET=test\nlegend terrain\n. 0\n# 1\n- 2\nJ 3\nH 4\nT 5\nX 6\n^ 7\nend\nlayer terrain\n";
    for (const std::string& row : rows) source += row + "\n";
    source += "end\n";
    WriteMap("fixture", source);
    Map& map = NewMap();
    EXPECT_FALSE(map.OpenMap("fixture"));
    player = new Player();
    return map;
  }

  // Puts the player's feet on the top of row g, x at the given pixel.
  void StandOn(int groundRow, float x) {
    playerPos = {x, static_cast<float>(32 * (groundRow - 1)) - 0.1f};
    player->onGround = true;
  }

  void Step(Map& map, std::initializer_list<int> down) { player->Step(pad.Frame(down), map); }

  // Kills the map and the player, as a scene leaving does.
  void Clear() {
    for (Sprite* sprite : spriteList) sprite->Kill();
    RunSprites();
    player = nullptr;
  }

  float X() const { return playerPos.first; }
  float Y() const { return playerPos.second; }

  Player* player = nullptr;
  Pad pad;
};
