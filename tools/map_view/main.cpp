// kavun_map_view: screenshots of a map as the game draws it, before any
// scene shows it. Runs the game's own map code on the headless screen.
//
//   kavun_map_view MAP OUT_DIR [options] VIEW...
//
// MAP is a map name of the game folder's map\ (stage1_1), or "endless" for
// the endless map. Each VIEW is a PNG written to OUT_DIR:
//   at:X,Y       the camera as the game would place it for a player at (X, Y)
//   scroll:X,Y   the screen's top-left corner at world pixel (X, Y)
//   whole        the whole map in one picture, MAP.png: every layer over
//                the background, drawn screen by screen at frame 0
// Options:
//   --game DIR   the game folder (default: the one this build fills)
//   --frames N   frames drawn per view before the shot (default 1), so
//                animated chips can be caught at other times
//   --bounce     start the bounce of every jumper in view first
//   --lock       lock the map (camera stoppers without margins)
// Files are named MAP-X-Y.png after the scroll position shot.
//
// In the whole picture the background is laid under the map as a player
// sees it behind each point with the camera centred there: its outer 320 x
// 240 pixel bands stay at full size against the map's edges (the camera
// stops there) and its middle is stretched over the rest of the map.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <filesystem>
#include <string>
#include <vector>

#include "image.h"
#include "map/chip_drawing.h"
#include "map/map_sub.h"
#include "map/map.h"
#include "platform/platform.h"
#include "png_file.h"
#include "shell/game_state.h"
#include "shell/sprite.h"

namespace {

struct View {
  bool camera;  // at: a point of interest; scroll: the scroll itself
  float x, y;
  bool whole;
};

bool ParseView(const std::string& text, View& view) {
  if (text == "whole") {
    view.whole = true;
    return true;
  }
  const bool at = text.rfind("at:", 0) == 0, scroll = text.rfind("scroll:", 0) == 0;
  if (!at && !scroll) return false;
  view.camera = at;
  return std::sscanf(text.c_str() + (at ? 3 : 7), "%f,%f", &view.x, &view.y) == 2;
}

int Usage() {
  std::fprintf(stderr, "usage: kavun_map_view MAP OUT_DIR [--game DIR] [--frames N] [--bounce] [--lock] "
                       "at:X,Y|scroll:X,Y|whole ...\n");
  return 2;
}

void StartVisibleBounces(Map& map) {
  ForEachVisibleCell(*map.data, [&](int col, int row, int, int) {
    if (map.ChipTypeAt(col, row) == JUMP) map.jumpers.push_back({col, row, 0});
  });
}

// A stretch of the background picture laid over a stretch of the map, along
// one axis: picture [from, from + length) over map [to, to + span).
struct Band {
  int from, length, to, span;
};

// How the background lies along one axis of the map (map size m, picture
// size p, screen size screen); see the top of this file.
std::vector<Band> BackgroundBands(int m, int p, int screen) {
  const int half = screen / 2;
  if (m <= screen) return {{0, p, m < screen ? m / 2 - half : 0, p}};  // the camera never moves
  if (p <= screen) return {{0, p, 0, m}};
  return {{0, half, 0, half}, {half, p - screen, half, m - screen}, {p - half, half, m - half, half}};
}

// Draws the background bands that fall on the screen showing the map from
// (left, top).
void DrawWholeBackground(int image, int mw, int mh, int left, int top) {
  int iw = 0, ih = 0;
  if (platform::GetImageSize(image, &iw, &ih) != 0) return;
  for (const Band& x : BackgroundBands(mw, iw, platform::SCREEN_WIDTH))
    for (const Band& y : BackgroundBands(mh, ih, platform::SCREEN_HEIGHT)) {
      if (x.length <= 0 || y.length <= 0 || x.span <= 0 || y.span <= 0) continue;
      const int part = platform::DeriveImage(image, x.from, y.from, x.length, y.length);
      platform::DrawStretched(x.to - left, y.to - top, x.to + x.span - left, y.to + y.span - top, part, false);
      platform::DeleteImage(part);
    }
}

// Every layer of the map over its background in one picture, drawn one
// screen at a time with all scripted chips at time 0.
bool SaveWholeMap(Map& map, const std::string& file) {
  const int mw = map.data->GetWidth() * 32, mh = map.data->GetHeight() * 32;
  if (mw <= 0 || mh <= 0) return false;
  art::Image whole(mw, mh);
  const int alpha = map.backLayer->alpha;
  map.backLayer->alpha = 0;  // the map's own background drawing is replaced by the bands
  for (int top = 0; top < mh; top += platform::SCREEN_HEIGHT)
    for (int left = 0; left < mw; left += platform::SCREEN_WIDTH) {
      map.frame = 0;
      for (MapSub* layer : {map.backLayer, map.middleLayer, map.frontLayer}) layer->counter = 0;
      scrollX = left;
      scrollY = top;
      platform::ClearScreen();
      DrawWholeBackground(backgroundImage, mw, mh, left, top);
      RunSprites();
      for (int y = 0; y < platform::SCREEN_HEIGHT && top + y < mh; ++y)
        for (int x = 0; x < platform::SCREEN_WIDTH && left + x < mw; ++x) {
          const uint32_t rgb = platform::ReadPixel(x, y);
          whole.Set(left + x, top + y, {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                        static_cast<uint8_t>(rgb), 255});
        }
    }
  map.backLayer->alpha = alpha;
  std::string error;
  if (!art::PngFile::Write(whole, file, &error)) {
    std::fprintf(stderr, "kavun_map_view: %s\n", error.c_str());
    return false;
  }
  return true;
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
    if (view.whole) {
      const std::string file = (out / (mapName + ".png")).string();
      if (endless || !SaveWholeMap(map, file)) {
        std::fprintf(stderr, "kavun_map_view: cannot write %s\n", file.c_str());
        status = 1;
      } else {
        std::printf("%s\n", file.c_str());
      }
      continue;
    }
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
