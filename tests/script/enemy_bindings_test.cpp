// The enemy.lua state: its start-up, the shared sheets handed to the script,
// and the host functions scripts draw and steer with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "script/enemy_bindings.h"
#include "script/lua_api.h"
#include "script/lua_host.h"
#include "shell/game_state.h"
#include "headless_platform.h"

namespace {

// Each test starts a headless platform inside its own scratch folder, writes an enemy.lua there
// and registers the bindings, which leaves the shared state in enemyLua. From then on a test talks
// to the script through Run and Global, and judges the host functions by the Lua globals they set,
// the pixels they draw and the text they print. Start has to come first, because both helpers use
// enemyLua as it is; LoadEnemyImages may close that state and leave it null.
constexpr uint32_t RED = 0xFF0000, BLACK = 0;

class EnemyBindingsTest : public ::testing::Test {
 protected:
  // The folder carries the test's name, so two tests never share an enemy.lua. The old working
  // directory is remembered before the switch, because the script is written and loaded by
  // relative path.
  void SetUp() override {
    ASSERT_EQ(StartHeadlessPlatform(), 0);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(::testing::TempDir()) / (std::string("kavun_enemy_lua_") + test->name());
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  // The working directory is put back before remove_all, so the process is not left standing in a
  // deleted folder.
  void TearDown() override {
    CloseEnemyScript();
    platform::Shutdown();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // Starts enemy.lua with the given text; true when it loaded.
  static bool Start(const std::string& script) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before RegisterEnemyBindings loads it.
    std::ofstream("enemy.lua") << script;
    testing::internal::CaptureStdout();
    RegisterEnemyBindings();
    return testing::internal::GetCapturedStdout().find("enemy.lua ロード成功\n\n") != std::string::npos;
  }

  // Runs a chunk in enemyLua; its error text, or "" on success.
  static std::string Run(const std::string& chunk) {
    // On failure Lua leaves the error on the stack. It is copied into a std::string before the
    // pop, since Lua may free its own text once nothing refers to it.
    if (luaL_dostring(enemyLua, chunk.c_str()) == 0) return "";
    std::string error = lua_tostring(enemyLua, -1);
    lua_pop(enemyLua, 1);
    return error;
  }

  // lua_tonumber gives 0 for nil or a non-number, so a global the script never set reads as 0;
  // expected values other than 0 prove it was set.
  static double Global(const char* name) {
    lua_getglobal(enemyLua, name);
    double value = lua_tonumber(enemyLua, -1);
    lua_pop(enemyLua, 1);
    return value;
  }

  // A 4 x 4 red picture copied from the screen.
  static int RedSquare() {
    // The second clear wipes the source square, so any red pixel found later was drawn by the
    // script.
    platform::ClearScreen();
    platform::DrawBox(0, 0, 4, 4, platform::MakeColor(255, 0, 0), true);
    int image = platform::MakeScreenImage(4, 4);
    platform::CopyScreen(0, 0, 4, 4, image);
    platform::ClearScreen();
    return image;
  }

  std::filesystem::path folder_, previous_;
};

TEST_F(EnemyBindingsTest, HandsTheSheetsToTheScriptAndCallsLoadImg) {
  // Each handle lands in its own decimal digit: 1 * 1000 + 2 * 100 + 3 * 10 + 4 = 1234, so a
  // swapped or missing slot changes the sum.
  ASSERT_TRUE(Start(
      "unionImage = { normal = {}, damaged = {} }\n"
      "function LoadImg() got = unionImage.normal[0] * 1000 + unionImage.normal[1] * 100 +\n"
      "  unionImage.damaged[0] * 10 + unionImage.damaged[1] end\n"));
  for (const char* name : {"LoadGraph", "DrawGraph", "DrawTurnGraph", "DerivationGraph", "GetOrigin", "SetPos",
                           "SetShape", "SetDirection", "SetAnimIndex", "GetPlayerPos"}) {
    lua_getglobal(enemyLua, name);
    EXPECT_TRUE(lua_iscfunction(enemyLua, -1)) << name;
    lua_pop(enemyLua, 1);
  }
  // The safe standard libraries: nothing that reaches outside the game.
  EXPECT_EQ(Run("assert(string and table and math and os.clock and io == nil and os.execute == nil)"), "");
  LoadEnemyImages(1, 2, 3, 4);
  ASSERT_NE(enemyLua, nullptr);
  EXPECT_EQ(Global("got"), 1234);
}

TEST_F(EnemyBindingsTest, MissingTablesAreMadeAndAMissingLoadImgClosesTheScript) {
  ASSERT_TRUE(Start("x = 1\n"));
  testing::internal::CaptureStderr();
  LoadEnemyImages(1, 2, 3, 4);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("attempt to call"), std::string::npos);
  EXPECT_EQ(enemyLua, nullptr);
  LoadEnemyImages(1, 2, 3, 4);  // nothing left to call into

  // A syntax error still leaves an open state with the host functions, so LoadImg can be defined
  // by hand below; it could not index unionImage.damaged had the tables not been made for it.
  EXPECT_FALSE(Start("this is not Lua"));
  ASSERT_NE(enemyLua, nullptr);  // start-up goes on without the script
  EXPECT_EQ(Run("function LoadImg() seen = unionImage.damaged[1] end"), "");
  LoadEnemyImages(1, 2, 3, 4);
  EXPECT_EQ(Global("seen"), 4);
}

TEST_F(EnemyBindingsTest, DrawsAtRoundedPositionsReadingTheLastArguments) {
  ASSERT_TRUE(Start(""));
  int square = RedSquare();
  ASSERT_GE(square, 0);
  lua_pushinteger(enemyLua, square);
  lua_setglobal(enemyLua, "h");
  // Arguments count from the end: with five given, the last four are used, so x is 10 and not 1.
  // The 4-pixel square then covers columns 10 to 13 and rows 20 to 23.
  EXPECT_EQ(Run("DrawGraph(1, 10, 20, h, 0)"), "");  // the first argument is ignored
  EXPECT_EQ(platform::ReadPixel(10, 20), RED);
  EXPECT_EQ(platform::ReadPixel(13, 23), RED);
  EXPECT_EQ(platform::ReadPixel(9, 20), BLACK);
  EXPECT_EQ(platform::ReadPixel(14, 20), BLACK);

  // Halves round to the even neighbour: 10.5 becomes 10, leaving column 14 black, and 11.5 becomes
  // 12, leaving column 11 black.
  EXPECT_EQ(Run("DrawGraph(10.5, 40, h, 1) DrawTurnGraph(11.5, 60, h, 0)"), "");
  EXPECT_EQ(platform::ReadPixel(10, 40), RED);
  EXPECT_EQ(platform::ReadPixel(14, 40), BLACK);
  EXPECT_EQ(platform::ReadPixel(11, 60), BLACK);
  EXPECT_EQ(platform::ReadPixel(12, 60), RED);

  EXPECT_EQ(Run("piece = DerivationGraph(0, 0, 2, 2, h)"), "");
  EXPECT_GE(Global("piece"), 0);
  testing::internal::CaptureStderr();
  // Bad handles are reported on stderr but raise no Lua error, so the chunk runs through all three
  // calls and Run returns an empty text.
  EXPECT_EQ(Run("DrawGraph(0, 0, -1, 0) DrawTurnGraph(0, 0, 9999, 0) bad = DerivationGraph(0, 0, 2, 2, -1)"), "");
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Lua::DrawGraph error\n"), std::string::npos);
  EXPECT_NE(errors.find("Lua::DrawTurnGraph error\n"), std::string::npos);
  EXPECT_NE(errors.find("Lua::DerivationGraph error\n"), std::string::npos);
  EXPECT_EQ(Global("bad"), -1);
  EXPECT_EQ(Run("missing = LoadGraph('img/none.png')"), "");
  EXPECT_EQ(Global("missing"), -1);
}

TEST_F(EnemyBindingsTest, ReportsTheCameraAndThePlayerAndToleratesOddArguments) {
  ASSERT_TRUE(Start(""));
  scrollX = 96;
  scrollY = -32;
  playerPos = {123.5f, 456.25f};
  EXPECT_EQ(Run("ox, oy = GetOrigin() px, py = GetPlayerPos()"), "");
  EXPECT_EQ(Global("ox"), 96);
  EXPECT_EQ(Global("oy"), -32);
  EXPECT_EQ(Global("px"), 123.5);
  EXPECT_EQ(Global("py"), 456.25);
  // These globals outlive the test, so they are zeroed for whichever test runs next in the
  // process.
  scrollX = scrollY = 0;
  playerPos = {0.0f, 0.0f};
  // Too few arguments, or the wrong kinds, change nothing and raise nothing.
  EXPECT_EQ(Run("SetPos() SetShape(nil, 'a') SetDirection({}, true) SetAnimIndex(1.5) DrawGraph() "
                "DerivationGraph('x') LoadGraph()"),
            "");
}

}  // namespace
