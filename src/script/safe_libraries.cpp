#include "script/safe_libraries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "script/lua_api.h"
#include "script/lua_host.h"

namespace {

// The index just past the set that starts at p[at] == '[' (or p[at] after
// %f), as Lua's matcher reads it: the first character is always a member.
size_t SkipSet(const char* p, size_t m, size_t at) {
  if (at >= m || p[at] != '[') return at + 1;
  ++at;
  if (at < m && p[at] == '^') ++at;
  do {
    if (at >= m) return m;
    at += p[at] == '%' ? 2 : 1;
  } while (at < m && p[at] != ']');
  return std::min(at + 1, m);
}

bool HasSpecials(const char* p, size_t m) {
  for (size_t i = 0; i < m; ++i)
    if (std::strchr("^$*+?.([%-", p[i]) && p[i] != '\0') return true;
  return false;
}

// Text only: a precompiled chunk (it starts with the escape byte) is
// refused. The chunk, or nil and the message.
int LoadChunk(lua_State* state, const char* text, size_t length, const char* name) {
  if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
    lua_pushnil(state);
    lua_pushliteral(state, "a precompiled chunk; scripts are loaded as text only");
    return 2;
  }
  if (luaL_loadbuffer(state, text, length, name) == 0) return 1;
  lua_pushnil(state);
  lua_insert(state, -2);
  return 2;
}

int LoadString(lua_State* state) {
  size_t length = 0;
  const char* text = luaL_checklstring(state, 1, &length);
  return LoadChunk(state, text, length, luaL_optstring(state, 2, text));
}

// load(reader [, name]): the reader's pieces joined, then as loadstring.
int Load(lua_State* state) {
  luaL_checktype(state, 1, LUA_TFUNCTION);
  const char* name = luaL_optstring(state, 2, "=(load)");
  lua_settop(state, 2);
  luaL_Buffer buffer;
  luaL_buffinit(state, &buffer);
  for (;;) {
    lua_pushvalue(state, 1);
    lua_call(state, 0, 1);
    if (lua_isnil(state, -1) || (lua_isstring(state, -1) && lua_objlen(state, -1) == 0)) {
      lua_pop(state, 1);
      break;
    }
    if (!lua_isstring(state, -1)) return luaL_error(state, "reader function must return a string");
    luaL_addvalue(&buffer);
  }
  luaL_pushresult(&buffer);
  size_t length = 0;
  const char* text = lua_tolstring(state, -1, &length);
  return LoadChunk(state, text, length, name);
}

// pcall, xpcall and coroutine.resume (upvalue 1) as they were, except that
// a spent instruction budget is raised again instead of caught.
int CatchUnlessSpent(lua_State* state) {
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
  if (BudgetSpent() && lua_gettop(state) >= 1 && lua_isboolean(state, 1) && !lua_toboolean(state, 1)) {
    lua_settop(state, 2);
    return lua_error(state);
  }
  return lua_gettop(state);
}

// xpcall(f, handler): Lua runs an error handler with the hooks off, so the
// budget could not stop one that loops; here the handler is called after
// f's error as a plain function, under the budget like any other.
int Xpcall(lua_State* state) {
  luaL_checkany(state, 2);
  lua_settop(state, 2);
  lua_pushvalue(state, 1);
  if (lua_pcall(state, 0, LUA_MULTRET, 0) == 0) {
    lua_pushboolean(state, 1);
    lua_insert(state, 3);
    return lua_gettop(state) - 2;
  }
  if (BudgetSpent()) return lua_error(state);
  lua_pushvalue(state, 2);
  lua_insert(state, -2);
  lua_call(state, 1, 1);
  lua_pushboolean(state, 0);
  lua_insert(state, -2);
  return 2;
}

// string.rep (upvalue 1) with its cost known before it starts.
int Rep(lua_State* state) {
  size_t length = 0;
  luaL_checklstring(state, 1, &length);
  const lua_Number count = luaL_checknumber(state, 2);
  if (length == 0 || count < 1) {
    lua_pushliteral(state, "");
    return 1;
  }
  if (static_cast<double>(length) * count > static_cast<double>(SCRIPT_MEMORY_LIMIT))
    return luaL_error(state, "string.rep: the result would be larger than a script's memory");
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, 1);
  return 1;
}

enum PatternFunction { PATTERN_FIND, PATTERN_MATCH, PATTERN_GMATCH };

// string.find, match, gmatch or gsub (upvalue 1; upvalue 2 its
// PatternFunction), refused when the pattern could run for seconds.
int Match(lua_State* state) {
  const int function = static_cast<int>(lua_tointeger(state, lua_upvalueindex(2)));
  size_t n = 0, m = 0;
  const char* subject = lua_tolstring(state, 1, &n);
  const char* pattern = lua_tolstring(state, 2, &m);
  if (subject && pattern) {
    const bool plain = function == PATTERN_FIND && lua_toboolean(state, 4);
    if (PatternCost(pattern, m, n, plain, function != PATTERN_GMATCH) > MAX_PATTERN_COST)
      return luaL_error(state, "a pattern that could take seconds on a string of %d bytes was refused",
                        static_cast<int>(std::min<size_t>(n, INT32_MAX)));
  }
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
  return lua_gettop(state);
}

void Open(lua_State* state, const char* name, lua_CFunction open) {
  lua_pushcfunction(state, open);
  lua_pushstring(state, name);
  lua_call(state, 1, 0);
}

// table[name] = nil for each name, in the table on top of the stack.
void Remove(lua_State* state, const char* const* names) {
  for (; *names; ++names) {
    lua_pushnil(state);
    lua_setfield(state, -2, *names);
  }
}

// table[name] = closure(old table[name], extra...) in the table on top;
// extra is an integer upvalue when not negative.
void Wrap(lua_State* state, const char* name, lua_CFunction wrapper, int extra = -1) {
  lua_getfield(state, -1, name);
  if (extra >= 0) lua_pushinteger(state, extra);
  lua_pushcclosure(state, wrapper, extra >= 0 ? 2 : 1);
  lua_setfield(state, -2, name);
}

}  // namespace

double PatternCost(const char* p, size_t m, size_t n, bool plain, bool anchorAllowed) {
  const double subject = static_cast<double>(n) + 1;
  const double patternSize = static_cast<double>(m) + 1;
  // A plain search compares the pattern at every start.
  if (plain || !HasSpecials(p, m)) return static_cast<double>(n) * static_cast<double>(m);
  double starts = subject;
  size_t at = 0;
  if (anchorAllowed && m > 0 && p[0] == '^') {
    starts = 1;
    at = 1;
  }
  int scans = 0;
  bool lastRepeats = false;
  while (at < m) {
    const char c = p[at];
    if (c == '(' || c == ')') {
      ++at;
      continue;
    }
    if (c == '$' && at + 1 == m) {
      lastRepeats = false;  // the end must still be found after the repeat
      break;
    }
    bool scan = false;
    if (c == '%' && at + 1 < m) {
      const char d = p[at + 1];
      if (d == 'b') {
        at += 4;
        scan = true;
      } else if (d == 'f') {
        at = SkipSet(p, m, at + 2);
      } else {
        at += 2;
        scan = d >= '1' && d <= '9';
      }
    } else if (c == '[') {
      at = SkipSet(p, m, at);
    } else {
      ++at;
    }
    lastRepeats = false;
    if (!scan && at < m && std::strchr("*+-?", p[at]) && p[at] != '\0') {
      ++at;
      scan = true;
      lastRepeats = true;
    }
    if (scan) ++scans;
  }
  // A repeat that ends the pattern is one pass: nothing after it can fail.
  if (lastRepeats) --scans;
  // The ways to split the subject among the items that scan, at most: the
  // binomial coefficient (n + scans) over scans.
  double splits = 1;
  for (int i = 1; i <= scans; ++i) splits = splits * (static_cast<double>(n) + i) / i;
  return starts * splits * patternSize;
}

void OpenSafeLibraries(lua_State* state) {
  Open(state, "", luaopen_base);
  Open(state, LUA_TABLIBNAME, luaopen_table);
  Open(state, LUA_STRLIBNAME, luaopen_string);
  Open(state, LUA_MATHLIBNAME, luaopen_math);
  UsePortableMath(state);
  Open(state, LUA_OSLIBNAME, luaopen_os);

  lua_pushvalue(state, LUA_GLOBALSINDEX);
  // newproxy makes userdata whose __gc would run with the hooks off, out of
  // the budget's reach.
  const char* const files[] = {"dofile", "loadfile", "newproxy", nullptr};
  Remove(state, files);
  lua_pushcfunction(state, LoadString);
  lua_setfield(state, -2, "loadstring");
  lua_pushcfunction(state, Load);
  lua_setfield(state, -2, "load");
  Wrap(state, "pcall", CatchUnlessSpent);
  lua_pushcfunction(state, Xpcall);
  lua_setfield(state, -2, "xpcall");
  lua_pop(state, 1);

  lua_getglobal(state, LUA_COLIBNAME);
  Wrap(state, "resume", CatchUnlessSpent);
  lua_pop(state, 1);

  lua_getglobal(state, LUA_OSLIBNAME);
  const char* const system[] = {"execute", "exit", "remove", "rename", "getenv", "tmpname", "setlocale", nullptr};
  Remove(state, system);
  lua_pop(state, 1);

  lua_getglobal(state, LUA_STRLIBNAME);
  const char* const dump[] = {"dump", nullptr};
  Remove(state, dump);
  Wrap(state, "rep", Rep);
  Wrap(state, "find", Match, PATTERN_FIND);
  Wrap(state, "match", Match, PATTERN_MATCH);
  Wrap(state, "gsub", Match, PATTERN_MATCH);
  Wrap(state, "gmatch", Match, PATTERN_GMATCH);
  lua_pop(state, 1);
}
