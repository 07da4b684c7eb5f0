#include "script/lua_host.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "platform/game_files.h"
#include "platform/platform.h"
#include "platform/portable_math.h"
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
// Steps left to the call under way; below 0 once spent.
int stepsLeft = 0;

void CountInstructions(lua_State* state, lua_Debug*) {
  if (--stepsLeft < 0) luaL_error(state, "the script ran too long (an endless loop?) and was stopped");
}

// The memory of one state. The cap holds while the game runs the state's
// code (loading, calls); the host's own few pushes between calls are let
// through, since an allocation failing outside a protected call would end
// the program.
struct ScriptMemory {
  size_t used = 0;
  bool capped = false;
};

void* CappedAllocate(void* data, void* block, size_t oldSize, size_t newSize) {
  ScriptMemory& memory = *static_cast<ScriptMemory*>(data);
  if (newSize == 0) {
    std::free(block);
    memory.used -= oldSize;
    return nullptr;
  }
  // Lua cannot take a failure to shrink a block: only growth is refused.
  if (newSize > oldSize && memory.capped && memory.used - oldSize + newSize > SCRIPT_MEMORY_LIMIT) return nullptr;
  void* grown = std::realloc(block, newSize);
  if (grown) memory.used = memory.used - oldSize + newSize;
  return grown;
}

ScriptMemory* MemoryOf(lua_State* state) {
  void* data = nullptr;
  return lua_getallocf(state, &data) == CappedAllocate ? static_cast<ScriptMemory*>(data) : nullptr;
}

// Holds a state to its memory cap for as long as it lives.
class MemoryCap {
 public:
  explicit MemoryCap(lua_State* state) : memory_(MemoryOf(state)) {
    if (!memory_) return;
    was_ = memory_->capped;
    memory_->capped = true;
  }
  ~MemoryCap() {
    if (memory_) memory_->capped = was_;
  }
  MemoryCap(const MemoryCap&) = delete;
  MemoryCap& operator=(const MemoryCap&) = delete;

 private:
  ScriptMemory* memory_;
  bool was_ = false;
};

int Panic(lua_State* state) {
  std::cerr << "kavun: unprotected script error: " << ErrorMessage(state) << std::endl;
  return 0;
}

// Loads a script file as a text chunk, as luaL_loadfile does (a first line
// starting with '#' is skipped), but refuses a precompiled one.
int LoadText(lua_State* state, const std::string& file) {
  const std::optional<std::string> bytes = platform::ReadGameFile(file);
  if (!bytes) {
    lua_pushstring(state, ("cannot open " + file + " (missing, not a regular file, or too large for a script)").c_str());
    return LUA_ERRFILE;
  }
  const std::string& text = *bytes;
  // The skipped line's end is kept, so the line numbers of messages hold.
  size_t start = 0;
  if (!text.empty() && text[0] == '#') start = std::min(text.find('\n'), text.size());
  const size_t first = start > 0 ? start + 1 : 0;
  if (first < text.size() && text[first] == LUA_SIGNATURE[0]) {
    lua_pushstring(state, (file + ": a precompiled chunk; scripts are loaded as text only").c_str());
    return LUA_ERRSYNTAX;
  }
  MemoryCap cap(state);
  return luaL_loadbuffer(state, text.data() + start, text.size() - start, ("@" + file).c_str());
}

}  // namespace

int ProtectedCall(lua_State* state, int nargs, int nresults) {
  // A call made from inside another (a host function a script calls) has a
  // budget of its own; the outer one resumes where it was.
  const int outer = stepsLeft;
  stepsLeft = SCRIPT_INSTRUCTION_BUDGET / HOOK_STEP;
  lua_sethook(state, CountInstructions, LUA_MASKCOUNT, HOOK_STEP);
  int result;
  {
    MemoryCap cap(state);
    result = lua_pcall(state, nargs, nresults, 0);
  }
  stepsLeft = outer;
  return result;
}

bool BudgetSpent() { return stepsLeft < 0; }

std::string ErrorMessage(lua_State* state) {
  const char* message = state ? lua_tostring(state, -1) : nullptr;
  if (message && std::string(message) == "not enough memory")
    return "not enough memory: a script may use at most " + std::to_string(SCRIPT_MEMORY_LIMIT / (1024 * 1024)) + " MB";
  return message ? message : "(the script raised an error that is not a message)";
}

lua_State* NewScriptState() {
  auto* memory = new ScriptMemory;
  lua_State* state = lua_newstate(CappedAllocate, memory);
  if (!state) {
    delete memory;
    return nullptr;
  }
  lua_atpanic(state, Panic);
  return state;
}

namespace {

int LuaSin(lua_State* state) {
  lua_pushnumber(state, platform::Sin(luaL_checknumber(state, 1)));
  return 1;
}

int LuaCos(lua_State* state) {
  lua_pushnumber(state, platform::Cos(luaL_checknumber(state, 1)));
  return 1;
}

int LuaAtan2(lua_State* state) {
  lua_pushnumber(state, platform::Atan2(luaL_checknumber(state, 1), luaL_checknumber(state, 2)));
  return 1;
}

}  // namespace

void UsePortableMath(lua_State* state) {
  lua_getglobal(state, LUA_MATHLIBNAME);
  if (!lua_istable(state, -1)) {
    lua_pop(state, 1);
    return;
  }
  const luaL_Reg functions[] = {{"sin", LuaSin}, {"cos", LuaCos}, {"atan2", LuaAtan2}};
  for (const luaL_Reg& f : functions) {
    lua_pushcfunction(state, f.func);
    lua_setfield(state, -2, f.name);
  }
  lua_pop(state, 1);
}

lua_State* NewMathState() {
  lua_State* state = NewScriptState();
  if (!state) return nullptr;
  lua_pushcfunction(state, luaopen_math);
  lua_pushstring(state, LUA_MATHLIBNAME);
  lua_call(state, 1, 0);
  UsePortableMath(state);
  return state;
}

void CloseState(lua_State*& state) {
  if (!state) return;
  ScriptMemory* memory = MemoryOf(state);
  lua_close(state);
  delete memory;
  state = nullptr;
}

int LoadScript(lua_State* state, const char* path) {
  if (!state) return -1;
  std::string file = platform::NativePath(path);
  if (LoadText(state, file) != 0 || ProtectedCall(state, 0, LUA_MULTRET) != 0) {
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
