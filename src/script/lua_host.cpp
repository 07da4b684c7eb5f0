#include "script/lua_host.h"

#include <climits>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "platform/game_files.h"
#include "platform/platform.h"
#include "script/lua_api.h"
#include "shell/debug_stream.h"
#include "shell/game_state.h"

namespace {

int ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// The budget is counted in steps of this many instructions.
constexpr int HOOK_STEP = 10000;
int stepsLeft = 0;

void CountInstructions(lua_State* state, lua_Debug*) {
  if (--stepsLeft < 0) luaL_error(state, "the script ran too long (an endless loop?) and was stopped");
}

}  // namespace

int ProtectedCall(lua_State* state, int nargs, int nresults) {
  stepsLeft = SCRIPT_INSTRUCTION_BUDGET / HOOK_STEP;
  lua_sethook(state, CountInstructions, LUA_MASKCOUNT, HOOK_STEP);
  return lua_pcall(state, nargs, nresults, 0);
}

std::string ErrorMessage(lua_State* state) {
  const char* message = state ? lua_tostring(state, -1) : nullptr;
  return message ? message : "(the script raised an error that is not a message)";
}

lua_State* NewMathState() {
  lua_State* state = luaL_newstate();
  if (!state) return nullptr;
  lua_pushcfunction(state, luaopen_math);
  lua_pushstring(state, LUA_MATHLIBNAME);
  lua_call(state, 1, 0);
  return state;
}

void CloseState(lua_State*& state) {
  if (state) lua_close(state);
  state = nullptr;
}

int LoadScript(lua_State* state, const char* path) {
  if (!state) return -1;
  std::string file = platform::NativePath(path);
  // Chunks are named as Lua names a file's ("@path"), so messages read the
  // same from an archive; a missing file gets Lua's own message.
  const std::optional<std::string> bytes = platform::ReadGameFile(file);
  const int loaded = bytes ? luaL_loadbuffer(state, bytes->data(), bytes->size(), ("@" + file).c_str())
                           : luaL_loadfile(state, file.c_str());
  if (loaded != 0 || ProtectedCall(state, 0, LUA_MULTRET) != 0) {
    platform::DebugOutput(ErrorMessage(state) + "\n");
    return -1;
  }
  std::cout << path << " ロード成功\n" << std::endl;
  return 0;
}

int ScriptError(lua_State*& state) {
  if (!state) return 1;
  platform::DebugOutput(ErrorMessage(state) + "\n");
  CloseState(state);
  return 1;
}

void DumpStack(lua_State* state, std::ostream& out) {
  int top = state ? lua_gettop(state) : 0;
  if (top == 0) out << "No stack." << std::endl;
  for (int i = top; i >= 1; --i) {
    out << i << "(" << i - top - 1 << ")" << std::endl;
    switch (lua_type(state, i)) {
      case LUA_TNIL: out << "NIL" << std::endl; break;
      case LUA_TBOOLEAN: out << "BOOLEAN " << (lua_toboolean(state, i) ? "true" : "false") << std::endl; break;
      case LUA_TLIGHTUSERDATA: out << "LIGHTUSERDATA" << std::endl; break;
      case LUA_TNUMBER: out << "NUMBER " << lua_tonumber(state, i) << std::endl; break;
      case LUA_TSTRING: out << "STRING " << lua_tostring(state, i) << std::endl; break;
      case LUA_TTABLE: out << "TABLE" << std::endl; break;
      case LUA_TFUNCTION: out << "FUNCTION" << std::endl; break;
      case LUA_TUSERDATA: out << "USERDATA" << std::endl; break;
      case LUA_TTHREAD: out << "THREAD" << std::endl; break;
      default: break;
    }
  }
  out << std::string(29, '-') << std::endl << std::endl;
}

void DumpStack(lua_State* state) {
  DebugStream out;
  DumpStack(state, out);
}

int RoundHalfEven(double value) {
  // The default floating-point rounding mode is to nearest, ties to even.
  return ClampToInt(std::nearbyint(value));
}

int ReadRoundedInt(lua_State* state, int index) {
  if (!lua_isnumber(state, index)) return 0;
  return RoundHalfEven(lua_tonumber(state, index));
}

int ReadTruncatedInt(lua_State* state, int index) {
  if (!lua_isnumber(state, index)) return 0;
  return ClampToInt(std::trunc(lua_tonumber(state, index)));
}

void PushGlobal(lua_State* state, const char* name) {
  lua_pushstring(state, name);
  lua_rawget(state, LUA_GLOBALSINDEX);
}

int GetOrigin(lua_State* state) {
  lua_pushinteger(state, scrollX);
  lua_pushinteger(state, scrollY);
  return 2;
}

int GetPlayerPos(lua_State* state) {
  lua_pushnumber(state, playerPos.first);
  lua_pushnumber(state, playerPos.second);
  return 2;
}
