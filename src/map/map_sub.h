// One of the map's three drawn layers besides the terrain: back (layer 0,
// priority 1), middle (layer 1, priority 2) and front (layer 3, priority 12,
// over the player and enemies). The map creates them and kills them with
// itself; they only read the map's data and chipset.
#pragma once

#include "shell/sprite.h"

class IMapData;
struct ChipSet;

class MapSub : public Sprite {
 public:
  MapSub(int priority, IMapData* data, ChipSet* chips, int alpha);
  int Update() override;

  // The stage-data layer this sprite draws: 0 back, 1 middle, 3 front.
  int Layer() const;

  int counter = 0;  // frames drawn; the time scripted chips are drawn at
  IMapData* data;
  ChipSet* chips;
  int alpha;  // 0-255: opacity of the background picture behind the back layer
};
