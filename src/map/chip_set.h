// The chipset a map is drawn and collided with: chip type per chip value
// (from chipset\NAME.csv), and which values the chipset script
// (chipset\NAME.lua) decides at run time. The picture, img\NAME.png, is the
// global chipSetImage (map.h).
#pragma once

#include <array>

#include "map/chip_type.h"

struct lua_State;

struct ChipSet {
  ChipSet() {
    useLua.fill(false);
    type.fill(SPACE);
  }
  ChipSet(const ChipSet&) = delete;
  ChipSet& operator=(const ChipSet&) = delete;
  ~ChipSet();

  // The chipset script's state; null once closed (map killed, script error).
  lua_State* lua = nullptr;
  std::array<bool, 256> useLua;
  std::array<int, 256> type;
};

// The picture cell to draw for a chip value: the value itself, or what the
// chipset script says for a scripted chip (the layer sprites ask this
// without the map).
int ChipDrawID(ChipSet& chips, int chip, int time);
