// What a script shared with a mod may do: enemy.lua has the libraries a
// script of enemies uses and none that reach outside the game; every state
// is held to its memory cap; the instruction budget cannot be switched off
// or caught; library calls that could run for seconds are refused; and a
// precompiled chunk never loads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "script/lua_api.h"
#include "script/lua_host.h"
#include "script/safe_libraries.h"

namespace {

lua_State* EnemyState() {
  lua_State* state = NewScriptState();
  OpenSafeLibraries(state);
  return state;
}

// Runs the chunk as the game runs a script call: "" when it succeeded,
// otherwise the error message.
std::string RunChunk(lua_State* state, const std::string& chunk) {
  if (luaL_loadstring(state, chunk.c_str()) != 0) return "syntax: " + ErrorMessage(state);
  if (ProtectedCall(state, 0, 0) == 0) return "";
  std::string message = ErrorMessage(state);
  lua_pop(state, 1);
  return message;
}

TEST(SafeLibrariesTest, OnlyWhatScriptsUseIsThere) {
  lua_State* state = EnemyState();
  for (const char* gone : {"io", "debug", "package", "require", "module", "dofile", "loadfile", "os.execute", "os.exit",
                           "os.remove", "os.rename", "os.getenv", "os.tmpname", "os.setlocale", "string.dump",
                           "newproxy"})
    EXPECT_EQ(RunChunk(state, std::string("assert(") + gone + " == nil)"), "") << gone;
  for (const char* kept : {"math.floor", "math.random", "string.format", "string.rep", "string.find", "string.gsub",
                           "table.insert", "table.sort", "os.clock", "os.time", "os.date", "os.difftime", "pairs",
                           "ipairs", "setmetatable", "pcall", "xpcall", "loadstring", "load", "tostring",
                           "coroutine.wrap", "unpack", "select", "error"})
    EXPECT_EQ(RunChunk(state, std::string("assert(type(") + kept + ") == 'function')"), "") << kept;
  // A string's methods are the kept string library.
  EXPECT_EQ(RunChunk(state, "assert(('ab'):rep(2) == 'abab' and ('x'):upper() == 'X')"), "");
  EXPECT_EQ(RunChunk(state, "assert(loadstring('return 1 + 1')() == 2)"), "");
  CloseState(state);
}

TEST(SafeLibrariesTest, PrecompiledChunksAreRefused) {
  lua_State* state = EnemyState();
  // Text that starts with the escape byte, as every precompiled chunk does.
  EXPECT_EQ(RunChunk(state, "local f, why = loadstring('\\27Lua\\81\\0') assert(f == nil and why:find('text only'))"), "");
  EXPECT_EQ(RunChunk(state,
                "local done = false "
                "local f, why = load(function() if done then return nil end done = true return '\\27Lua' end) "
                "assert(f == nil and why:find('text only'))"),
            "");
  CloseState(state);

  const std::string path = ::testing::TempDir() + "precompiled.lua";
  std::ofstream(path, std::ios::binary) << "#!/usr/bin/lua\n\x1bLua\x51";
  lua_State* math = NewMathState();
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadScript(math, path.c_str()), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("a precompiled chunk; scripts are loaded as text only"),
            std::string::npos);
  CloseState(math);
}

TEST(SafeLibrariesTest, TheBudgetCannotBeSwitchedOffOrCaught) {
  lua_State* state = EnemyState();
  const char* const loops[] = {
      "while true do end",
      "while true do pcall(function() while true do end end) end",
      "while true do xpcall(function() while true do end end, function() while true do end end) end",
      "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
      "local f = coroutine.wrap(function() while true do end end) while true do pcall(f) end",
  };
  for (const char* loop : loops) EXPECT_NE(RunChunk(state, loop).find("ran too long"), std::string::npos) << loop;
  // A caught error of another kind is the script's own business.
  EXPECT_EQ(RunChunk(state, "assert(not pcall(error, 'x'))"), "");
  EXPECT_EQ(RunChunk(state,
                     "local ok, why = xpcall(function() error('x', 0) end, function(m) return 'handled ' .. m end) "
                     "assert(not ok and why == 'handled x') "
                     "assert(select('#', xpcall(function() return 1, 2 end, print)) == 3)"),
            "");
  CloseState(state);
}

TEST(SafeLibrariesTest, MemoryIsCappedPerState) {
  for (lua_State* state : {EnemyState(), NewMathState()}) {
    // Doubling a string 30 times, and a table growing without end.
    EXPECT_NE(RunChunk(state, "local s = 'x' for i = 1, 30 do s = s .. s end").find("not enough memory"), std::string::npos);
    EXPECT_NE(RunChunk(state, "t = {} for i = 1, 1e8 do t[i] = i end").find("not enough memory"), std::string::npos);
    // The state lives on: small work still runs once the garbage is gone.
    EXPECT_EQ(RunChunk(state, "t = nil local s = 'x' for i = 1, 10 do s = s .. s end"), "");
    CloseState(state);
  }
}

TEST(SafeLibrariesTest, CallsThatWouldRunForSecondsAreRefused) {
  lua_State* state = EnemyState();
  EXPECT_EQ(RunChunk(state, "assert(string.rep('', 2^31 - 1) == '' and string.rep('ab', 0) == '')"), "");
  EXPECT_NE(RunChunk(state, "string.rep('ab', 2^30)").find("larger than a script's memory"), std::string::npos);
  EXPECT_NE(RunChunk(state, "string.find(string.rep('a', 30000), '.-.-.-.-b')").find("refused"), std::string::npos);
  EXPECT_NE(RunChunk(state, "for w in string.gmatch(string.rep('a', 30000), 'a*a*b') do end").find("refused"),
            std::string::npos);
  // Everyday patterns on everyday strings go through.
  EXPECT_EQ(RunChunk(state,
                "assert(('ENEMY_TYPE_BIRD'):match('^ENEMY_TYPE_(%u+)$') == 'BIRD') "
                "assert(select(2, string.gsub(string.rep('a b ', 50000), '%s+', ' ')) == 100000) "
                "assert(string.find(string.rep('x', 100000), 'xy', 1, true) == nil) "
                "assert(('12,34'):match('(%d+),(%d+)') == '12')"),
            "");
  CloseState(state);
}

TEST(SafeLibrariesTest, PatternCostGrowsWithEveryItemThatMayBacktrack) {
  const struct {
    const char* pattern;
    size_t n;
    bool plain, refused;
  } cases[] = {
      {"abc", 1000000, false, false},       // no special: a plain search
      {"%s+", 1000000, false, false},       // a repeat at the end is one pass
      {"^%s*(.-)%s*$", 100, false, false},  // anchored: three items that backtrack
      {"^%s*(.-)%s*$", 10000, false, true},
      {"(%d+),(%d+)", 2000, false, false},
      {"(%d+),(%d+)", 100000, false, true},
      {".-.-.-.-b", 20, false, false},
      {".-.-.-.-b", 30000, false, true},
      {"%b()", 100000, false, true},  // balanced: scans on from every start
      {"(a)%1", 100000, false, true},
      {"[%]]*x", 1000, false, false},  // a set holding ']'
      {"[%]]*x", 100000, false, true},
  };
  for (const auto& c : cases) {
    const size_t m = std::char_traits<char>::length(c.pattern);
    EXPECT_EQ(PatternCost(c.pattern, m, c.n, c.plain, true) > MAX_PATTERN_COST, c.refused) << c.pattern << " " << c.n;
  }
  // A plain search costs the pattern's length at every start.
  EXPECT_LE(PatternCost("xy", 2, 1000000, true, true), MAX_PATTERN_COST);
  EXPECT_GT(PatternCost(std::string(5000, 'a').c_str(), 5000, 1000000, true, true), MAX_PATTERN_COST);
}

}  // namespace
