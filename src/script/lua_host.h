// What every Lua state of the game shares: loading a script, reporting a
// script error, the stack dump, and reading numbers back from scripts.
//
// The game runs three kinds of state: enemy.lua (the safe standard
// libraries, OpenSafeLibraries, for the whole run), and per map a chipset
// state and an event state (the math library only). A script error closes
// its state; the owner's pointer is set to null at the same moment, so
// nothing can call into a closed state: every caller checks its pointer
// first.
//
// Maps, chipsets and scripts are shared between players, so a script is
// kept from harming the game: scripts load as text only (a precompiled
// chunk could forge values the virtual machine trusts), every state has a
// memory cap, and every call from the game an instruction budget that a
// script cannot switch off.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

struct lua_State;

// A fresh state with no library opened, whose memory is held to
// SCRIPT_MEMORY_LIMIT while the game runs its code: an allocation beyond it
// fails, which is a script error ("not enough memory").
lua_State* NewScriptState();
constexpr size_t SCRIPT_MEMORY_LIMIT = 32 * 1024 * 1024;
// A fresh capped state with only the math library opened (chipset and
// event scripts).
lua_State* NewMathState();
// Makes the state's math.sin, math.cos and math.atan2 the game's own
// (platform/portable_math.h), so scripts move their enemies to the same
// bit on every platform.
void UsePortableMath(lua_State* state);
// Closes the state (if any) and nulls the pointer.
void CloseState(lua_State*& state);

// Loads the file (a game path; '\' allowed) as text and runs its main
// chunk. 0 on success ("PATH ロード成功" on standard output); -1 on failure
// (a precompiled chunk among them), with the message written to the
// debugger output and left on the stack.
int LoadScript(lua_State* state, const char* path);

// Calls the function below its nargs arguments in protected mode, as
// lua_pcall, under an instruction budget: a script that runs away (an
// endless loop) is stopped with an error instead of hanging the game.
// Once spent, the budget stays spent until the call returns: a script that
// catches the error (pcall) only meets it again.
int ProtectedCall(lua_State* state, int nargs, int nresults);
constexpr int SCRIPT_INSTRUCTION_BUDGET = 5000000;  // per call from the game
// Whether the budget of the call under way is spent.
bool BudgetSpent();

// The error message on top of the stack, copied; a placeholder when the
// error object is not a string.
std::string ErrorMessage(lua_State* state);

// Reports the error message on top of the stack to the debugger output and
// closes the state, nulling the caller's pointer. Always 1.
int ScriptError(lua_State*& state);

// Lists the state's value stack, top first, e.g. for true then 2.5:
//   2(-1)
//   NUMBER 2.5
//   1(-2)
//   BOOLEAN true
//   -----------------------------
// (an empty stack gives "No stack.") then an empty line. The first form
// writes to the debugger output.
void DumpStack(lua_State* state);
void DumpStack(lua_State* state, std::ostream& out);

// Nearest integer, halfway cases to the even neighbour (2.5 -> 2, 3.5 -> 4);
// NaN gives 0 and values beyond int are clamped.
int RoundHalfEven(double value);
// A stack value as an integer the way the game reads script numbers:
// rounded as above; anything that is not a number reads 0.
int ReadRoundedInt(lua_State* state, int index);
// Pushes a global without running metamethods of the globals table, so a
// look-up never raises outside a protected call.
void PushGlobal(lua_State* state, const char* name);
// Truncated towards zero and clamped to int; a non-number reads 0.
int ReadTruncatedInt(lua_State* state, int index);

// Host functions both enemy.lua and event.lua have:
//   GetOrigin() -> scrollX, scrollY     the camera
//   GetPlayerPos() -> x, y              the player's map position
int GetOrigin(lua_State* state);
int GetPlayerPos(lua_State* state);
