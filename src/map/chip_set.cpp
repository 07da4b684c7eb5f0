/*
 * Closes the chipset script's Lua state when its ChipSet goes.
 */
#include "map/chip_set.h"

#include "script/lua_host.h"

ChipSet::~ChipSet() { CloseState(lua); }
