// A scratch game folder for map tests: a fresh temporary folder made the
// working directory (the game reads map\, chipset\ and img\ relative to it)
// on the headless platform. Maps are written in the map source format and
// compiled by the map tool's own reader, so fixtures read like our maps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "map/map.h"
#include "map_source.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/music_record.h"
#include "shell/sprite.h"
#include "headless_platform.h"

using Boxes = std::vector<std::pair<std::string, std::string>>;

// The built game folder made the working directory on the headless
// platform, for tests of our own maps; the shared state they touch is put
// back afterwards.
class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartHeadlessPlatform(), 0);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(KAVUN_GAME_DIR);
    platform::TakeShownBoxes();
  }

  void TearDown() override {
    scrollX = scrollY = 0;
    ReleaseSprites();
    chipSetImage = backgroundImage = -1;
    stageMusic = MusicRecord{};
    platform::Shutdown();
    std::filesystem::current_path(previous_);
  }

 private:
  std::filesystem::path previous_;
};

class MapSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartHeadlessPlatform(), 0);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(::testing::TempDir()) /
              (std::string("kavun_map_") + test->test_suite_name() + "_" + test->name());
    std::filesystem::remove_all(folder_);
    for (const char* sub : {"map", "chipset", "img"}) std::filesystem::create_directories(folder_ / sub);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    // An event script that does nothing keeps the debugger output quiet.
    WriteFile("event.lua", "function Do() end\n");
    platform::TakeShownBoxes();
  }

  void TearDown() override {
    ReleaseSprites();
    chipSetImage = -1;
    backgroundImage = -1;
    stageMusic = MusicRecord{};
    platform::Shutdown();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }

  // Compiles a map source into map/NAME.fmf and map/NAME.txt.
  static void WriteMap(const std::string& name, const std::string& source) {
    maptool::MapSource map;
    std::string error;
    ASSERT_TRUE(map.Parse(source, name, ".", "chipset", &error)) << error;
    WriteFile("map/" + name + ".fmf", map.fmf.Bytes());
    WriteFile("map/" + name + ".txt", map.MetadataText());
  }

  // A chipset whose table gives every chip the type `fill` except the cells
  // listed, and the given script.
  static void WriteChipSet(const std::string& name, const std::vector<std::pair<int, const char*>>& types,
                           const std::string& script, const char* fill = "SPACE") {
    std::vector<std::string> cells(256, fill);
    for (const auto& [value, type] : types) cells[static_cast<size_t>(value)] = type;
    std::string table;
    for (int v = 0; v < 256; ++v) table += cells[static_cast<size_t>(v)] + (v % 16 == 15 ? "\n" : ",");
    WriteFile("chipset/" + name + ".csv", table);
    WriteFile("chipset/" + name + ".lua", script);
  }

  static Boxes TakeBoxes() { return platform::TakeShownBoxes(); }

  // A map owned by the task list, as scenes make it.
  static Map& NewMap(bool endless = false) { return *new Map(endless); }

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};
