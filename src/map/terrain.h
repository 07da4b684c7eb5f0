// Terrain collision: how far a body may move through the terrain layer.
// HitTest reports what a moved box would touch; MoveBody turns a wanted
// displacement into an allowed one. Both are operations of Map (map.h).
#pragma once

enum HitFlag {
  HIT_BLOCK = 0x001,    // solid shape, the map's side edges, or a locked stopper
  HIT_SLOPE = 0x002,    // a solid slope climbed in its direction
  HIT_TOP = 0x008,      // bottom edge swept across a one-way platform's top
  HIT_SLOPE_T = 0x010,  // bottom edge swept down across a one-way slope
  HIT_PASS = 0x040,     // swept across a one-way surface from below or the side
  HIT_HOLD = 0x080,     // overlaps a climbable cell
  HIT_JUMP = 0x100,     // bottom edge swept, falling, across a jumper's middle
  HIT_DAMAGE = 0x200,   // overlaps a hurting area
};

// The displacement MoveBody allows.
struct Displacement {
  float dx;
  float dy;
};

// Pixel to cell (32 pixels), truncating towards zero, so -5 lies in cell 0.
// Coordinates beyond 2^30 in either direction count as 2^30.
int PixelToCell(float pixels);
