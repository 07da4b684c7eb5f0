#include "map/map_sub.h"

#include <climits>
#include <cstdint>

#include "map/chip_drawing.h"
#include "map/chip_set.h"
#include "map/map.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

// Endless runs: the picture slides by at a quarter of the camera's speed
// and repeats sideways to fill the width; it never moves vertically.
void DrawRepeatingBackground(int image) {
  int w = 0, h = 0;
  if (platform::GetImageSize(image, &w, &h) != 0 || w <= 0) return;
  int x = -(static_cast<int>(static_cast<float>(scrollX) * 0.25f) % w);
  // Left of the world's origin the remainder is negative; start one
  // picture further left so the screen's left edge is still covered.
  if (x > 0) x -= w;
  for (; x < platform::SCREEN_WIDTH; x += w) platform::DrawImage(x, 0, image, false);
}

// Story maps: the picture is stretched over the map's scrolling range, so
// its edges meet the screen's edges with the camera at either end.
void DrawFittedBackground(int image, const IMapData& data, int alpha) {
  int iw = 0, ih = 0;
  if (platform::GetImageSize(image, &iw, &ih) != 0) return;
  const int64_t mw = static_cast<int64_t>(data.GetWidth()) * data.GetChipWidth();
  const int64_t mh = static_cast<int64_t>(data.GetHeight()) * data.GetChipHeight();
  const int64_t bx = mw != platform::SCREEN_WIDTH ? int64_t{scrollX} * (iw - platform::SCREEN_WIDTH) / (mw - platform::SCREEN_WIDTH) : 0;
  const int64_t by = mh != platform::SCREEN_HEIGHT ? int64_t{scrollY} * (ih - platform::SCREEN_HEIGHT) / (mh - platform::SCREEN_HEIGHT) : 0;
  platform::SetBlendMode(platform::BLEND_ALPHA, alpha);
  platform::DrawImage(static_cast<int>(-bx), static_cast<int>(-by), image, false);
  platform::SetBlendMode(platform::BLEND_NONE, 0);
}

}  // namespace

MapSub::MapSub(int priority, IMapData* data, ChipSet* chips, int alpha)
    : Sprite(priority), data(data), chips(chips), alpha(alpha) {}

int MapSub::Layer() const {
  switch (priority) {
    case PRIORITY_BACKGROUND_FAR:
      return 0;
    case PRIORITY_BACKGROUND_NEAR:
      return 1;
    default:
      return 3;
  }
}

int MapSub::Update() {
  if (priority == PRIORITY_BACKGROUND_FAR) {
    if (endlessMode)
      DrawRepeatingBackground(backgroundImage);
    else
      DrawFittedBackground(backgroundImage, *data, alpha);
  }
  const auto layer = static_cast<uint8_t>(Layer());
  ForEachVisibleCell(*data, [&](int col, int row, int x, int y) {
    const int value = data->GetValue(layer, static_cast<uint32_t>(col), static_cast<uint32_t>(row));
    if (value != -1) DrawChip(ChipDrawID(*chips, value, counter), x, y);
  });
  counter = counter == INT_MAX ? 0 : counter + 1;
  return 0;
}
