// Tiny maps for terrain tests: the chipset "kinds" gives chip value v the
// chip type v (0-17), and every map source below draws its terrain with
// one character per type and its object layer with the camera markers.
#pragma once

#include <string>
#include <vector>

#include "map_sandbox.h"

class TerrainSandbox : public MapSandbox {
 protected:
  void SetUp() override {
    MapSandbox::SetUp();
    std::vector<std::pair<int, const char*>> types;
    for (int v = 0; v < CHIP_TYPE_COUNT; ++v) types.emplace_back(v, CHIP_TYPE_NAMES[v]);
    WriteChipSet("kinds", types, "function UseLua(chip) return false end\n");
  }

  // A map of the given terrain rows (and object rows, when given), loaded
  // into a fresh map with the "kinds" chipset.
  Map& Terrain(const std::vector<std::string>& terrain, const std::vector<std::string>& objects = {}) {
    if (!map_) {
      map_ = &NewMap();
      map_->LoadChipSet("kinds");
    }
    const std::string name = "fixture" + std::to_string(++count_);
    std::string source = std::string(TERRAIN_LEGEND) + OBJECT_LEGEND + "layer terrain\n";
    for (const auto& row : terrain) source += row + "\n";
    source += "end\n";
    if (!objects.empty()) {
      source += "layer objects\n";
      for (const auto& row : objects) source += row + "\n";
      source += "end\n";
    }
    WriteMap(name, source);
    EXPECT_FALSE(map_->OpenFmf(name));
    map_->lock = 0;
    map_->jumpers.clear();
    return *map_;
  }

  static constexpr const char* TERRAIN_LEGEND =
      "legend terrain\n"
      ". 0 SPACE\n# 1 WALL\n/ 2 UP\nu 3 UP_HALF\n\\ 4 DOWN\nd 5 DOWN_HALF\nH 6 HOLD\nJ 7 JUMP\n"
      "X 8 DAMAGE\nx 9 DAMAGE_T\nL 10 CORNER_L\nR 11 CORNER_R\n- 12 WALL_T\np 13 UP_T\nP 14 UP_HALF_T\n"
      "q 15 DOWN_T\nQ 16 DOWN_HALF_T\nT 17 HOLD_T\nend\n";
  static constexpr const char* OBJECT_LEGEND =
      "legend objects\n. 255\nt 116 top stopper\nb 117 bottom stopper\nr 118 right stopper\n"
      "l 119 left stopper\np 135 pit\nend\n";

 private:
  Map* map_ = nullptr;
  int count_ = 0;
};
