// Terrain collision. Seam: until the collision passes are written, nothing
// blocks and every wanted move is allowed.
#include "map/map.h"

int Map::HitTest(float, float, float, float, float, float) { return 0; }

int Map::HitTestAt(float x, float y, float offL, float offT, float offR, float offB, float dx, float dy) {
  return HitTest(x + offL, y + offT, x + offR, y + offB, dx, dy);
}

Displacement Map::MoveBody(bool&, bool&, float, float, float, float, float dx, float dy) { return {dx, dy}; }

Displacement Map::MoveBodyAt(bool& onGround, bool& dropThrough, float x, float y, float offL, float offT, float offR,
                             float offB, float dx, float dy) {
  return MoveBody(onGround, dropThrough, x + offL, y + offT, x + offR, y + offB, dx, dy);
}

void Map::StartJumperAnims(float, float, float, float, float) {}
