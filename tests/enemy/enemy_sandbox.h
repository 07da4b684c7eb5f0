// A scratch game folder with one small map for enemy tests, on the
// headless platform with no pictures loaded. Terrain rows use
//   .  open air   #  wall   -  one-way floor   /  slope up   \  slope down
//   H  ladder
// and object rows the markers' own characters (as content/maps/markers.legend):
//   E beast  R spider  K lobber  W bird  Q bee  Y walker  Z gunner
//   N GreenBee (scripted)  M BeastGreen  V Warp  L Lizard  D SpiderRed  C ScytheWhite  O Wisp
//   I Needle  +  extra life   S  entrance 0   G  boss goal
// Maps are 20 x 15 cells (one screen) unless the rows are wider or longer.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "enemy/item.h"
#include "map/map.h"
#include "map/map_sandbox.h"
#include "map/object_marker.h"
#include "player/attack.h"
#include "player/player.h"
#include "shell/game_state.h"

class EnemySandbox : public MapSandbox {
 protected:
  void SetUp() override {
    MapSandbox::SetUp();
    WriteChipSet("test", {{1, "WALL"}, {2, "WALL_T"}, {3, "UP"}, {4, "DOWN"}, {5, "HOLD"}}, "function UseLua(chip) return false end\n");
    scrollX = scrollY = 0;
    endlessMode = false;
    stageState = 0;
    bossDying = false;
    playerPos = {-1000.0f, -1000.0f};
  }

  void TearDown() override {
    Clear();
    endlessMode = false;
    stageState = 0;
    bossDying = false;
    MapSandbox::TearDown();
  }

  Map& Load(const std::vector<std::string>& terrain, const std::vector<std::string>& objects = {}) {
    size_t width = 20, height = 15;
    for (const auto& rows : {terrain, objects}) {
      height = std::max(height, rows.size());
      for (const std::string& row : rows) width = std::max(width, row.size());
    }
    auto grid = [&](const std::vector<std::string>& rows) {
      std::string text;
      for (size_t r = 0; r < height; ++r) {
        std::string row = r < rows.size() ? rows[r] : "";
        text += row + std::string(width - row.size(), '.') + "\n";
      }
      return text;
    };
    std::string source = "meta CHIPSET=test\nlegend terrain\n. 0\n# 1\n- 2\n/ 3\n\\ 4\nH 5\nend\n";
    source += "legend objects\n. 255\nE 0\nR 2\nK 4\nW 6\nQ 16\nY 18\nZ 20\nN 17\nM 19\nV 22\nL 32\nD 36\nC 38\nO 48\nI 82\n+ 97\nS 112\nG 151\nend\n";
    source += "layer terrain\n" + grid(terrain) + "end\nlayer objects\n" + grid(objects) + "end\n";
    WriteMap("fixture", source);
    Map& map = NewMap();
    EXPECT_FALSE(map.OpenMap("fixture"));
    return map;
  }

  // One frame of the stage loop's enemy steps: every live enemy moves, then
  // the sprite pass draws and deletes.
  static void Frame(Map& map) {
    for (Enemy* enemy : enemyList)
      if (enemy->alive) enemy->Move(map);
    RunSprites();
  }

  // Kills everything in the registries (and what their destructors leave,
  // such as dropped items) and lets the task list delete it.
  static void Clear() {
    while (!attackList.empty() || !effectList.empty() || !enemyList.empty() || !itemList.empty() || !playerList.empty()) {
      attackList.KillAll();
      effectList.KillAll();
      enemyList.KillAll();
      itemList.KillAll();
      playerList.KillAll();
      RunSprites();
    }
  }

  static std::vector<Enemy*> Enemies() { return {enemyList.begin(), enemyList.end()}; }
  // Whether an enemy is still listed (not yet deleted by the sprite pass).
  static bool Listed(const Enemy* enemy) {
    for (const Enemy* e : enemyList)
      if (e == enemy) return true;
    return false;
  }
  static int CountKind(int kind) {
    int n = 0;
    for (const Enemy* e : enemyList) n += e->kind == kind;
    return n;
  }
  static std::vector<Item*> Items() { return {itemList.begin(), itemList.end()}; }

  // Solid ground from row `row` to the bottom (row 14, or three rows of
  // ground under a lower floor), open air above.
  static std::vector<std::string> Floor(int row, size_t width = 20) {
    std::vector<std::string> rows(static_cast<size_t>(row), std::string(width, '.'));
    for (int r = row; r < std::max(15, row + 3); ++r) rows.push_back(std::string(width, '#'));
    return rows;
  }
};
