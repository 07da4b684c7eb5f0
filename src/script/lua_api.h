// The Lua 5.1 C interface, included the one way the game does it.
#pragma once

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
