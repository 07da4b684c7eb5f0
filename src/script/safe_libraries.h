// The standard libraries enemy.lua gets: what a script of enemies uses
// (math, string, table, coroutines, os.clock, os.time, os.date, pairs ...)
// and nothing that reaches outside the game (no io, no os.execute, os.exit,
// os.remove, os.rename, os.getenv, os.tmpname, os.setlocale, no package,
// require or C module loader, no debug library, no dofile or loadfile).
// A script shared with a mod can therefore neither run commands nor touch
// files, and cannot switch the instruction budget off. In the libraries it
// keeps:
//   loadstring, load     text only: a precompiled chunk is refused
//   pcall, xpcall,       a spent instruction budget is not caught: the
//   coroutine.resume     error goes on to the game
//   string.rep           a result beyond the memory cap is refused at once
//                        (and "" repeated any number of times is "")
//   string.find, match,  a pattern that could backtrack for seconds over
//   gmatch, gsub         its subject (PatternCost) is refused
// (string.dump is gone: no chunk it makes could be loaded; newproxy too:
// a __gc method runs where the budget cannot stop it. xpcall calls its
// handler after the error as a plain function, for the same reason.)
#pragma once

#include <cstddef>

struct lua_State;

void OpenSafeLibraries(lua_State* state);

// Roughly how many steps matching a pattern of the given length against a
// subject of n bytes may take at worst: every start position tries the
// pattern (unless '^' anchors it, where anchors count), and the items that
// may backtrack (a repeat that more of the pattern follows, %b, a back
// reference) may split the subject among them in every way. plain: a plain
// search (as string.find's fourth argument asks). A call is refused over
// MAX_PATTERN_COST, a fraction of a second of matching.
double PatternCost(const char* pattern, size_t length, size_t n, bool plain, bool anchorAllowed);
constexpr double MAX_PATTERN_COST = 1e8;
