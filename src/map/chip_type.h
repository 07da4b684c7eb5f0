// Chip types: what a terrain chip is for collision. The names are the words
// the chipset tables (chipset\NAME.csv) and chipset scripts use; the numbers
// are what the game compares everywhere.
#pragma once

enum ChipType {
  SPACE = 0,        // empty
  WALL = 1,         // solid square
  UP = 2,           // solid slope rising to the right
  UP_HALF = 3,      // accepted name; no collision shape
  DOWN = 4,         // solid slope falling to the right
  DOWN_HALF = 5,    // accepted name; no collision shape
  HOLD = 6,         // climbable (ladder)
  JUMP = 7,         // jumper: bounces a body falling through its middle line
  DAMAGE = 8,       // solid and hurting
  DAMAGE_T = 9,     // hurting but passable
  CORNER_L = 10,    // solid triangle in the top-left half
  CORNER_R = 11,    // solid triangle in the top-right half
  WALL_T = 12,      // one-way floor, solid from above at the top edge
  UP_T = 13,        // one-way slope rising to the right
  UP_HALF_T = 14,   // accepted name; no collision shape
  DOWN_T = 15,      // one-way slope falling to the right
  DOWN_HALF_T = 16, // accepted name; no collision shape
  HOLD_T = 17,      // ladder whose top is a one-way floor
};

constexpr int CHIP_TYPE_COUNT = 18;

// The table word of each type, indexed by its value.
inline const char* const CHIP_TYPE_NAMES[CHIP_TYPE_COUNT] = {
    "SPACE",    "WALL",     "UP",      "UP_HALF", "DOWN",      "DOWN_HALF",
    "HOLD",     "JUMP",     "DAMAGE",  "DAMAGE_T", "CORNER_L", "CORNER_R",
    "WALL_T",   "UP_T",     "UP_HALF_T", "DOWN_T", "DOWN_HALF_T", "HOLD_T",
};
