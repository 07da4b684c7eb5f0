// Runs arbitrary Lua source as enemy.lua and as event.lua through a short
// headless frame loop: a scripted enemy made from it moving and drawing, and
// the event script's Do on a small map. Whatever the source, no crash, no
// hang (the instruction budget stops runaway scripts, and library calls that
// could run for seconds are refused), no memory beyond the scripts' caps
// (run with -rss_limit_mb) and no sanitizer report; a precompiled chunk (an
// input starting with the escape byte) never runs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "enemy/item.h"
#include "map/map.h"
#include "platform/platform.h"
#include "script/enemy_bindings.h"
#include "script/lua_enemy.h"
#include "shell/game_state.h"
#include "shell/sprite.h"

namespace {

// A scratch game folder with a 20 x 15 map of open air.
void MakeFolder() {
  namespace fs = std::filesystem;
  static bool made = false;
  if (made) return;
  made = true;
  const fs::path folder = fs::temp_directory_path() / "kavun_script_fuzz";
  fs::create_directories(folder / "map");
  fs::create_directories(folder / "chipset");
  fs::current_path(folder);
  std::string table;
  for (int chip = 0; chip < 256; ++chip) table += chip % 16 == 15 ? "SPACE\n" : "SPACE,";
  std::ofstream("chipset/fuzz.csv") << table;
  std::ofstream("chipset/fuzz.lua") << "function UseLua(chip) return false end\n";
  std::ofstream("map/fuzz.txt") << "CHIPSET=fuzz";
  // An FMF header and five empty 20 x 15 layers of 8-bit values.
  std::string fmf = "FMF_";
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) fmf += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(20 * 15 * 5);
  put32(20);
  put32(15);
  fmf += static_cast<char>(32);
  fmf += static_cast<char>(32);
  fmf += static_cast<char>(5);
  fmf += static_cast<char>(8);
  fmf += std::string(20 * 15 * 4, '\0') + std::string(20 * 15, '\xff');
  std::ofstream("map/fuzz.fmf", std::ios::binary) << fmf;
  platform::PlatformOptions options;
  options.headless = true;
  platform::Configure(options);
  platform::Init();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFolder();
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::ofstream("enemy.lua", std::ios::binary) << source;
  std::ofstream("event.lua", std::ios::binary) << source;
  RegisterEnemyBindings();
  LoadEnemyImages(-1, -1, -1, -1);
  Map* map = new Map(false);
  map->OpenMap("fuzz");
  LuaEnemy::Make("GreenBee", 1, 1, 17, 48.0f, 48.0f);
  for (int frame = 0; frame < 4; ++frame) {
    for (Enemy* enemy : enemyList)
      if (enemy->alive) enemy->Move(*map);
    map->CreateEndlessSpawnEnemy();
    RunSprites();
  }
  enemyList.KillAll();
  effectList.KillAll();
  itemList.KillAll();
  map->Kill();
  RunSprites();
  RunSprites();
  CloseEnemyScript();
  platform::TakeShownBoxes();
  return 0;
}
