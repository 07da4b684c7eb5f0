// The host functions of a map's event script (event.lua), which runs in a
// state of its own with the math library only. event.lua defines Do(),
// called once a frame while the map is played (after the edge spawning),
// and may call:
//   Enemy(type, x, y)               makes a field enemy at (x, y): type is
//                                   "ENEMY_TYPE_BEAST_SMALL", "ENEMY_TYPE_SPIDER",
//                                   "ENEMY_TYPE_BIRD" or "ENEMY_TYPE_BEE"
//                                   (exactly; any other name makes nothing)
//   GetOrigin() -> scrollX, scrollY the camera
//   GetChipCollisionType(col, row)  the chip type of a terrain cell (1, a
//                                   wall, outside the map)
//   GetPlayerPos() -> x, y
// The globals beeflag and birdflag are true while the player has last
// crossed a flag-on marker (14 bees, 24 birds) and not yet a flag-off one.
#pragma once

class Map;
struct lua_State;

// Registers the four functions in the map's event state.
void RegisterEventBindings(lua_State* state, Map* map);
