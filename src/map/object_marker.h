// The values of the object layer (layer 4). The layer is never drawn: each
// value is a marker. Enemy and item markers are consumed when the camera
// reveals them and the object they stand for is created (map_objects.cpp);
// the others are places and triggers that the scenes, the camera and the
// terrain read. 255 is an empty cell; values not named here mean nothing.
#pragma once

enum ObjectMarker {
  // Built-in field enemies (enemy.h), one marker per kind.
  MARKER_BEAST_SMALL = 0,
  MARKER_SPIDER = 2,
  MARKER_LOBBER = 4,
  MARKER_BIRD = 6,
  MARKER_BEE = 16,
  MARKER_WALKER = 18,
  MARKER_GUNNER = 20,
  // Event-script flags, set while the player stands on them.
  MARKER_BEEFLAG_ON = 14,
  MARKER_BEEFLAG_OFF = 15,
  MARKER_BIRDFLAG_ON = 24,
  MARKER_BIRDFLAG_OFF = 25,
  // Enemies with classes of their own.
  MARKER_GREEN_BEE = 17,  // the scripted type "GreenBee"
  MARKER_BEAST_GREEN = 19,
  MARKER_WARP = 22,
  MARKER_LIZARD = 32,
  MARKER_SPIDER_RED = 36,
  MARKER_SCYTHE_WHITE = 38,
  MARKER_WISP = 48,
  MARKER_NEEDLE = 82,
  MARKER_EXTRA_LIFE = 97,
  // Places.
  MARKER_ENTRANCE_3 = 99,  // 99-103: entrances 3-7
  MARKER_ENTRANCE_7 = 103,
  MARKER_ENTRANCE_0 = 112,  // 112-114: entrances 0-2; 0 starts the stage
  MARKER_ENTRANCE_2 = 114,
  MARKER_SAFE_POINT = 113,  // entrance 1; in endless mode where a fall puts the player back
  MARKER_BOSS_TRIGGER = 115,
  MARKER_TOP_STOPPER = 116,
  MARKER_BOTTOM_STOPPER = 117,
  MARKER_RIGHT_STOPPER = 118,
  MARKER_LEFT_STOPPER = 119,
  MARKER_EXIT_1 = 128,  // 128-134: exits 1-7
  MARKER_EXIT_7 = 134,
  MARKER_PIT = 135,
  MARKER_ARRIVAL_OFFSET = 16,  // an exit's arrival point is its value + 16
  MARKER_BOSS_GOAL = 151,
  MARKER_NONE = 255,
};
