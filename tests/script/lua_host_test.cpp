// The Lua host: loading scripts, reporting errors, the stack dump and the
// rounding of numbers read back from scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "script/lua_api.h"
#include "script/lua_host.h"

namespace {

// The host functions are exercised on math-only states, each made by the test that uses it, with
// values pushed directly onto the Lua stack. Scripts reach LoadScript as real files in gtest's
// temporary directory; the unnamed stream closes at the end of its statement, so the text is on
// disk before the path is returned. Messages are checked by capturing stdout or stderr around a
// call. A test ends with CloseState, except where ScriptError closes the state itself.
std::string WriteScript(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(LuaHostTest, RoundsHalvesToEven) {
  // 2.5 lies equally near 2 and 3 and goes to the even 2, while 3.5 goes to 4. Doubles beyond int
  // clamp to its limits and NaN gives 0, because a plain cast of such values is undefined in C++.
  const struct {
    double in;
    int out;
  } cases[] = {{2.5, 2},   {3.5, 4},  {-2.5, -2}, {0.5, 0},     {1.5, 2},     {10.4, 10},
               {10.6, 11}, {-0.4, 0}, {1e300, INT_MAX},         {-1e300, INT_MIN},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;

  lua_State* state = NewMathState();
  lua_pushnumber(state, 2.5);
  lua_pushstring(state, "x");
  lua_pushnil(state);
  lua_pushstring(state, "3.5");  // a numeric string is a number to Lua
  EXPECT_EQ(ReadRoundedInt(state, 1), 2);
  EXPECT_EQ(ReadRoundedInt(state, 2), 0);
  EXPECT_EQ(ReadRoundedInt(state, 3), 0);
  EXPECT_EQ(ReadRoundedInt(state, 4), 4);
  // Truncation drops the fraction towards zero: -2.9 gives -2, where rounding would give -3.
  lua_pushnumber(state, -2.9);
  EXPECT_EQ(ReadTruncatedInt(state, -1), -2);
  CloseState(state);
}

TEST(LuaHostTest, DumpsTheStackTopFirst) {
  lua_State* state = NewMathState();
  std::ostringstream empty;
  DumpStack(state, empty);
  EXPECT_EQ(empty.str(), "No stack.\n-----------------------------\n\n");

  lua_pushboolean(state, 1);
  lua_pushnumber(state, 2.5);
  std::ostringstream two;
  DumpStack(state, two);
  // An entry shows its index from the bottom and, in brackets, the same slot counted from the top.
  // With two values the number is 2(-1) and the boolean 1(-2).
  EXPECT_EQ(two.str(), "2(-1)\nNUMBER 2.5\n1(-2)\nBOOLEAN true\n-----------------------------\n\n");

  lua_settop(state, 0);
  lua_pushnil(state);
  lua_pushstring(state, "hi");
  lua_newtable(state);
  lua_getglobal(state, "math");
  lua_getfield(state, -1, "floor");
  // Taking the math table out from under floor moves the function down to slot 4, which leaves
  // eight entries in the dump.
  lua_remove(state, -2);
  lua_pushlightuserdata(state, state);
  lua_newuserdata(state, 4);
  lua_newthread(state);
  lua_pushboolean(state, 0);
  std::ostringstream all;
  DumpStack(state, all);
  EXPECT_EQ(all.str(),
            "8(-1)\nBOOLEAN false\n7(-2)\nTHREAD\n6(-3)\nUSERDATA\n5(-4)\nLIGHTUSERDATA\n4(-5)\nFUNCTION\n"
            "3(-6)\nTABLE\n2(-7)\nSTRING hi\n1(-8)\nNIL\n-----------------------------\n\n");
  CloseState(state);
}

TEST(LuaHostTest, LoadsScriptsAndReportsTheirErrors) {
  lua_State* state = NewMathState();
  testing::internal::CaptureStdout();
  // LoadScript also runs the chunk, since the global is set afterwards. The script's two return
  // values do not affect the result 0.
  EXPECT_EQ(LoadScript(state, WriteScript("good.lua", "answer = 42\nreturn 1, 2").c_str()), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("good.lua ロード成功\n\n"), std::string::npos);
  lua_getglobal(state, "answer");
  EXPECT_EQ(lua_tointeger(state, -1), 42);

  // Only the math library: no io, no os.
  lua_settop(state, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadScript(state, WriteScript("io.lua", "io.write('x')").c_str()), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("io.lua:1:"), std::string::npos);
  EXPECT_NE(std::string(lua_tostring(state, -1)).find("io"), std::string::npos);  // the message stays

  // One capture covers both failures, a file that does not parse and a file that does not exist.
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadScript(state, WriteScript("syntax.lua", "function (").c_str()), -1);
  EXPECT_EQ(LoadScript(state, (::testing::TempDir() + "absent.lua").c_str()), -1);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("syntax.lua:1:"), std::string::npos);
  EXPECT_NE(errors.find("cannot open"), std::string::npos);
  CloseState(state);
  EXPECT_EQ(LoadScript(state, "good.lua"), -1);  // a closed state is refused
}

TEST(LuaHostTest, ScriptErrorsCloseTheStateAndForgetIt) {
  lua_State* state = NewMathState();
  // Chipset and event states have no base library: even "error" is missing.
  luaL_loadstring(state, "error('went wrong')");
  // A failed lua_pcall leaves its message on top of the stack, where ScriptError finds it.
  ASSERT_NE(lua_pcall(state, 0, 0, 0), 0);
  testing::internal::CaptureStderr();
  // The pointer is passed by reference: ScriptError closes the state and nulls the caller's
  // variable, so it cannot be used or closed again by mistake.
  EXPECT_EQ(ScriptError(state), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("attempt to call global 'error' (a nil value)\n"), std::string::npos);
  EXPECT_EQ(state, nullptr);
  EXPECT_EQ(ScriptError(state), 1);  // nothing left to close
}

}  // namespace
