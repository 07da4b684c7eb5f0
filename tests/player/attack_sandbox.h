// A scratch game folder with one small map for torch tests. Terrain rows
// are written with these characters:
//   .  open air      #  wall      -  one-way floor      H  ladder
// The map is 20 x 15 cells (one screen) unless told; rows not given are
// open air.
#pragma once

#include <string>
#include <vector>

#include "enemy/enemy.h"
#include "map/map.h"
#include "map/map_sandbox.h"
#include "player/attack.h"
#include "player/torch_sub.h"
#include "shell/game_state.h"

class AttackSandbox : public MapSandbox {
 protected:
  void SetUp() override {
    MapSandbox::SetUp();
    WriteChipSet("test", {{1, "WALL"}, {2, "WALL_T"}, {4, "HOLD"}}, "function UseLua(chip) return false end\n");
    scrollX = scrollY = 0;
    liveThrows = 0;
  }

  void TearDown() override {
    Clear();
    MapSandbox::TearDown();
  }

  // Loads a map whose terrain rows, from the top, are these.
  Map& Load(const std::vector<std::string>& rows, size_t width = 20, size_t height = 15) {
    std::string source = "meta CHIPSET=test\nlegend terrain\n. 0\n# 1\n- 2\nH 4\nend\nlayer terrain\n";
    for (size_t r = 0; r < height; ++r) source += (r < rows.size() ? rows[r] : std::string(width, '.')) + "\n";
    source += "end\n";
    WriteMap("fixture", source);
    Map& map = NewMap();
    EXPECT_FALSE(map.OpenMap("fixture"));
    return map;
  }

  // One frame of a stage loop, as far as attacks go: their steps, the hit
  // test, then the sprite pass (which draws, counts and deletes).
  static void Frame(Map& map) {
    StepAttacks(map);
    StrikeEnemies();
    RunSprites();
  }

  // Kills every sprite and lets the task list delete them.
  static void Clear() {
    for (Sprite* sprite : spriteList) sprite->Kill();
    RunSprites();
  }

  static std::vector<Attack*> Attacks() { return {attackList.begin(), attackList.end()}; }
};

// An enemy of a kind with a box of ±half around its position.
inline Enemy* MakeEnemy(int kind, float x, float y, int life, float half = 10.0f) {
  Enemy* enemy = new Enemy(PRIORITY_ENEMY, x, y, false);
  enemy->kind = kind;
  enemy->life = life;
  enemy->hitLeft = enemy->hitTop = -half;
  enemy->hitRight = enemy->hitBottom = half;
  return enemy;
}
