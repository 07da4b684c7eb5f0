// The camera target. The view is centred on the point of interest and held
// inside the map; then the camera stoppers of the object layer hold it
// back. Stoppers are searched outwards from the point, each side on its
// own, so only the nearest one counts, and they are applied after the
// clamp to the map. Outside a boss fight the searches start a little way
// out from the point (the margins), so a player walking up to a stopper
// does not make the view jump; during one (lock set) they start at the
// point itself.
#include <algorithm>

#include "map/map.h"
#include "map/object_marker.h"
#include "platform/platform.h"

namespace {

constexpr int LEFT_STOPPER = MARKER_LEFT_STOPPER;
constexpr int RIGHT_STOPPER = MARKER_RIGHT_STOPPER;
constexpr int TOP_STOPPER = MARKER_TOP_STOPPER;
constexpr int BOTTOM_STOPPER = MARKER_BOTTOM_STOPPER;
constexpr int PIT = MARKER_PIT;  // a pit holds the view like a bottom stopper

// Centred on p, or held inside the map; a map narrower than the screen is
// centred on the screen.
float Clamped(float p, int mapSize, int screenSize) {
  const float half = static_cast<float>(screenSize / 2);
  if (mapSize < screenSize) return static_cast<float>(mapSize) * 0.5f - half;
  if (p < half) return 0.0f;
  if (p < static_cast<float>(mapSize) - half) return p - half;
  return static_cast<float>(mapSize - screenSize);
}

}  // namespace

std::pair<float, float> Map::ComputeCamera(float px, float py) {
  constexpr int W = platform::SCREEN_WIDTH, H = platform::SCREEN_HEIGHT;
  const int mw = PixelWidth(), mh = PixelHeight();
  float x = Clamped(px, mw, W);
  float y = Clamped(py, mh, H);

  const int left = PixelToCell(px - W / 2), right = PixelToCell(px + W / 2);
  const int top = PixelToCell(py - H / 2), bottom = PixelToCell(py + H / 2);
  const int mx = lock ? 0 : 10, my = lock ? 0 : 30, mb = lock ? 0 : 31;
  auto marker = [&](int col, int row) {
    return data->GetValue(4, static_cast<uint32_t>(col), static_cast<uint32_t>(row));
  };

  // The left search leaves out the view's bottom row; the others do not.
  [&] {
    for (int c = PixelToCell(px - mx) - 1; c >= left; --c)
      for (int r = top; r <= bottom - 1; ++r)
        if (marker(c, r) == LEFT_STOPPER) {
          x = std::max(x, static_cast<float>(CHIP_SIZE * (c + 1)));
          return;
        }
  }();
  [&] {
    for (int c = PixelToCell(px + mx) + 1; c <= right; ++c)
      for (int r = top; r <= bottom; ++r)
        if (marker(c, r) == RIGHT_STOPPER) {
          x = std::min(x, static_cast<float>(CHIP_SIZE * c - W));
          return;
        }
  }();
  [&] {
    for (int r = PixelToCell(py - my) - 1; r >= top; --r)
      for (int c = left; c <= right; ++c)
        if (marker(c, r) == TOP_STOPPER) {
          y = std::max(y, static_cast<float>(CHIP_SIZE * (r + 1)));
          return;
        }
  }();
  // A pit is looked for from the player's own row down: a player sinking
  // into it must not pull the view past it before its marker is reached
  // (the view would drop and show what lies under the water).
  [&] {
    const int stopperRow = PixelToCell(py + mb + 52) + 1;
    for (int r = PixelToCell(py) + 1; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        if (const int value = marker(c, r); (value == BOTTOM_STOPPER && r >= stopperRow) || value == PIT) {
          y = std::min(y, static_cast<float>(CHIP_SIZE * r - H));
          return;
        }
  }();
  return {x, y};
}
