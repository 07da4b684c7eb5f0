// kavun_map_view: screenshots of a map as the game draws it, before any
// scene shows it. Runs the game's own map code on the headless screen.
//
//   kavun_map_view MAP OUT_DIR [options] VIEW...
//
// MAP is a map name of the game folder's map\ (stage1_1), or "endless" for
// the endless map. Each VIEW is a PNG written to OUT_DIR:
//   at:X,Y       the camera as the game would place it for a player at (X, Y)
//   scroll:X,Y   the screen's top-left corner at world pixel (X, Y)
// Options:
//   --game DIR   the game folder (default: the one this build fills)
//   --frames N   frames drawn per view before the shot (default 1), so
//                animated chips can be caught at other times
//   --bounce     start the bounce of every jumper in view first
//   --lock       lock the map (camera stoppers without margins)
// Files are named MAP-X-Y.png after the scroll position shot.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <filesystem>
#include <string>
#include <vector>

#include "map/chip_drawing.h"
#include "map/map.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/sprite.h"

namespace {

struct View {
  bool camera;  // at: a point of interest; scroll: the scroll itself
  float x, y;
};

bool ParseView(const std::string& text, View& view) {
  const bool at = text.rfind("at:", 0) == 0, scroll = text.rfind("scroll:", 0) == 0;
  if (!at && !scroll) return false;
  view.camera = at;
  return std::sscanf(text.c_str() + (at ? 3 : 7), "%f,%f", &view.x, &view.y) == 2;
}

int Usage() {
  std::fprintf(stderr, "usage: kavun_map_view MAP OUT_DIR [--game DIR] [--frames N] [--bounce] [--lock] "
                       "at:X,Y|scroll:X,Y ...\n");
  return 2;
}

void StartVisibleBounces(Map& map) {
  ForEachVisibleCell(*map.data, [&](int col, int row, int, int) {
    if (map.ChipTypeAt(col, row) == JUMP) map.jumpers.push_back({col, row, 0});
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string mapName = argv[1];
  const std::filesystem::path out = std::filesystem::absolute(argv[2]);
  std::string game = KAVUN_GAME_DIR;
  int frames = 1;
  bool bounce = false, lock = false;
  std::vector<View> views;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    View view{};
    if (arg == "--game" && i + 1 < argc)
      game = argv[++i];
    else if (arg == "--frames" && i + 1 < argc)
      frames = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--bounce")
      bounce = true;
    else if (arg == "--lock")
      lock = true;
    else if (ParseView(arg, view))
      views.push_back(view);
    else
      return Usage();
  }
  std::filesystem::create_directories(out);
  std::filesystem::current_path(game);

  platform::PlatformOptions options;
  options.headless = true;
  platform::Configure(options);
  if (platform::Init() != 0) return 1;

  const bool endless = mapName == "endless";
  endlessMode = endless;
  Map& map = *new Map(endless);
  int status = 0;
  if (!endless && map.OpenMap(mapName)) {
    std::fprintf(stderr, "kavun_map_view: %s did not load\n", mapName.c_str());
    // No shots, but the map and the platform still shut down.
    views.clear();
    status = 1;
  }
  map.lock = lock ? 1 : 0;
  for (const View& view : views) {
    float x = view.x, y = view.y;
    if (view.camera) std::tie(x, y) = map.ComputeCamera(view.x, view.y);
    scrollX = static_cast<int>(x);
    scrollY = static_cast<int>(y);
    if (bounce) StartVisibleBounces(map);
    for (int f = 0; f < frames; ++f) {
      platform::ClearScreen();
      RunSprites();
    }
    const std::string file =
        (out / (mapName + "-" + std::to_string(scrollX) + "-" + std::to_string(scrollY) + ".png")).string();
    if (platform::SaveScreenshot(file) != 0) {
      std::fprintf(stderr, "kavun_map_view: cannot write %s\n", file.c_str());
      status = 1;
    } else {
      std::printf("%s\n", file.c_str());
    }
  }
  map.Kill();
  RunSprites();
  platform::Shutdown();
  return status;
}
