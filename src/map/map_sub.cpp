#include "map/map_sub.h"

MapSub::MapSub(int priority, IMapData* data, ChipSet* chips, int alpha)
    : Sprite(priority), data(data), chips(chips), alpha(alpha) {}

// Seam: the layer is drawn here once map drawing and the camera exist.
int MapSub::Update() { return 0; }
