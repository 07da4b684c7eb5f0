// The Priest's pictures and how it draws them. Both sheets, img\boss4.png
// and its damaged twin, have the same cells; the body, its jewel and the
// overlays come from the damaged one while it flashes, the preview and
// wind-ring balls always from the normal one. Every picture is drawn
// centred on its position and faces left.
#include <algorithm>
#include <cmath>

#include "enemy/failed_draw.h"
#include "enemy/priest.h"
#include "platform/platform.h"
#include "platform/portable_math.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

constexpr PriestCell FLOATING = {0, 128, 96, 128};
constexpr int FIRE_PREVIEW = 24, WIND_BALL = 26, WIND_BALL_BRIGHT = 27;
// JewelOf uses these same four cells for the jewels of the spells.
constexpr int FIRST_PIECE = 35;  // the intro's four spiralling pieces are 35-38
constexpr int SPIRAL_FROM = 160;

void Note(int result) { NoteFailedDraw("Priest::Update", result); }

// Where the jewel hovers for a body picture, facing left.
struct JewelSpot {
  float ox, oy;
};
// Poses 17-19 take the default, so the jewel sits at the body's centre. Poses 10-12 would too, but
// DrawJewel returns before asking for them.
JewelSpot JewelOffset(int pose) {
  switch (pose) {
    case 1: case 2: case 7: case 8: case 9: return {2.0f, 6.0f};
    case 4: case 5: return {1.0f, 15.0f};
    case 13: case 14: case 15: case 16: return {2.0f, 10.0f};
    case 20: case 21: return {0.0f, 6.0f};
    default: return {0.0f, 0.0f};
  }
}

// The picture laid over a body picture (the robe's glow), or 0.
int OverlayOf(int pose) {
  switch (pose) {
    case 7: return 28;
    case 8: return 29;
    case 9: return 30;
    case 20: return 31;
    case 21: return 32;
    default: return 0;
  }
}

// The jewel's colour tells the spell: fire, thunder, earth, wind, or none.
int JewelOf(int phase) {
  switch (phase) {
    case Priest::FIRE_RING: return 35;
    case Priest::THUNDER: return 37;
    case Priest::EARTH: return 38;
    case Priest::WIND_RING: return 36;
    default: return 34;
  }
}

float Sx(float wx) { return wx - static_cast<float>(scrollX); }
float Sy(float wy) { return wy - static_cast<float>(scrollY); }

}  // namespace

// Turns a picture number into its cell by its place in a row: 9 is the third of the vanishing
// pictures, so x is 288 + 96 * 2 = 480. The gaps 3, 6, 22, 23, 25 and 33, and numbers outside
// 1-38, give FLOATING.
PriestCell PriestPicture(int n) {
  if (n == 1 || n == 2) return {96 * (n - 1), 128, 96, 128};
  if (n == 4 || n == 5) return {96 * (n - 4), 0, 96, 128};
  if (n >= 7 && n <= 12) return {288 + 96 * (n - 7), 128, 96, 128};
  if (n >= 13 && n <= 16) return {160 * (n - 13), 384, 160, 160};
  if (n >= 17 && n <= 19) return {160 * (n - 17), 256, 160, 128};
  if (n == 20 || n == 21) return {160 * (n - 20), 544, 160, 128};
  if (n == 24) return {832, 0, 64, 64};
  if (n == 26 || n == 27) return {896, 64 * (n - 26), 64, 64};
  if (n >= 28 && n <= 30) return {96 * (n - 28), 672, 96, 128};
  if (n == 31 || n == 32) return {288 + 160 * (n - 31), 672, 160, 128};
  switch (n) {
    case 34: return {688, 0, 40, 40};
    case 35: return {728, 0, 40, 40};
    case 36: return {688, 80, 40, 40};
    case 37: return {728, 40, 40, 40};
    case 38: return {688, 40, 40, 40};
    default: return FLOATING;
  }
}

int PriestImage(int picture, bool damaged) {
  const PriestCell c = PriestPicture(picture);
  return SheetCellAt(damaged ? SHEET_BOSS4_DAMAGED : SHEET_BOSS4, c.x, c.y, c.w, c.h);
}

void Priest::DrawBody(double scale) {
  const bool damaged = flash != 0;
  // These pictures are 160 pixels high against 128 for the other poses. Raising their centre by
  // half the difference keeps the lower edge 64 pixels below y, so the robe does not drop when the
  // arms go up. The destructor repeats this shift for the death effect.
  const float lift = pose >= 13 && pose <= 16 ? 16.0f : 0.0f;
  Note(platform::DrawRotated(std::trunc(Sx(x)), std::trunc(Sy(y) - lift), scale, 0.0, PriestImage(pose, damaged), true,
                             facingRight));
  DrawJewel();
}

void Priest::DrawJewel() {
  // The test sees the value before the step, so 0 to 5 make six draws per angle. It stands before
  // the return below, so the count also runs while the jewel is hidden.
  if (orbTimer++ == 5) {
    orbTimer = 0;
    orbAngle = static_cast<float>(platform::GetRandom(32));
  }
  if (pose >= 10 && pose <= 12) return;  // vanished too far to hold it
  const bool damaged = flash != 0;
  const JewelSpot spot = JewelOffset(pose);
  // The offsets are for a body facing left, so they are mirrored for one facing right.
  const float ox = facingRight ? -spot.ox : spot.ox;
  // Update draws the body at half size in these two poses, and the jewel and the overlay must
  // shrink with it.
  const double scale = pose == 20 || pose == 21 ? 0.5 : 1.0;
  Note(platform::DrawRotated(Sx(x + ox), Sy(y + spot.oy), scale, orbAngle, PriestImage(JewelOf(phase), damaged), true,
                             false));
  if (const int overlay = OverlayOf(pose))
    Note(platform::DrawRotated(Sx(x), Sy(y), scale, 0.0, PriestImage(overlay, damaged), true, facingRight));
}

// Draws four pieces a quarter turn apart, on odd frames only, which makes them flicker. The radius
// closes by a pixel per count, from 159 at c 1 to 1 at c 159, the last count before the body
// appears.
void Priest::DrawIntroSpiral(int c) {
  if (c % 2 == 0) return;
  const float r = static_cast<float>(SPIRAL_FROM - c);
  for (int k = 0; k < 4; ++k) {
    const float a = static_cast<float>(c) + static_cast<float>(k) * 1.57f;
    const double turn = platform::GetRandom(32);
    Note(platform::DrawRotated(r * platform::Cos(a) + Sx(x), r * platform::Sin(a) + Sy(y), 1.0, turn,
                               PriestImage(FIRST_PIECE + k, flash != 0), true, false));
  }
}

void Priest::DrawFirePreview(int c) const {
  const float r = static_cast<float>(c + 64);
  for (int j = 0; j < 3; ++j) {
    // Ball j stands at the angle from which FireRing shoots when (p / 20) % 3 is j, with the same
    // radius of count + 64.
    const float a = static_cast<float>((c % 60) * 6.283 / 60.0 + j * 2.0933333);
    Note(platform::DrawRotated(r * platform::Cos(a) + Sx(x), r * platform::Sin(a) + Sy(y), 0.5, 0.0,
                               PriestImage(FIRE_PREVIEW, false), true, facingRight));
  }
}

void Priest::DrawWindRing(int c) const {
  // The bright ball shows from 60 to 119, the frames in which WindRing holds the radius at 96.
  const int ball = c < 60 || c >= 120 ? WIND_BALL : WIND_BALL_BRIGHT;
  for (int i = 0; i < windCount; ++i) {
    const float a = static_cast<float>(i) * 6.28f / static_cast<float>(windCount) + windAngle;
    Note(platform::DrawRotated(std::trunc(windRadius * platform::Cos(a) + x) - static_cast<float>(scrollX),
                               std::trunc(windRadius * platform::Sin(a) + y) - static_cast<float>(scrollY), 1.0, 0.0,
                               PriestImage(ball, false), true, false));
  }
}

int Priest::Update() {
  using platform::SetBlendMode;
  const int c = counter;
  platform::SetDrawBrightness(254, 254, 254);
  switch (phase) {
    case INTRO:
      // The turn is made here because the INTRO branch of Move leaves the facing alone.
      facingRight = playerPos.first > x;
      if (c < INTRO_BODY_AT) {
        DrawIntroSpiral(c);
        break;
      }
      // The box goes down before the body, so the Priest first appears in front of a white screen.
      if (c == INTRO_BODY_AT)
        Note(platform::DrawBox(0, 0, platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT, platform::MakeColor(255, 255, 255), true));
      DrawBody(1.0);
      break;
    case FIRE_RING:
      if (ringStep == 1) {
        // Fades in by steps of 51, one every 3 frames: 0 at c 15, 51 at c 18, 204 at c 27. Before
        // c 15 the product is negative and the max holds it at 0.
        SetBlendMode(platform::BLEND_ALPHA, std::max(0, 51 * ((17 * (c - 15)) / 51)));
        DrawBody(0.5);
        SetBlendMode(platform::BLEND_NONE, 0);
      } else if (ringStep == 2) {
        DrawBody(0.5);
        DrawFirePreview(c);
      } else if (ringStep == 3) {
        // Fades out by the same steps: the sum stays at 255 or more up to c 15, so the picture is
        // whole until then, drops to 204 at c 16 and reaches 0 at c 28.
        SetBlendMode(platform::BLEND_ALPHA, std::min(255, 51 * (std::max(0, 17 * (15 - c) + 255) / 51)));
        DrawBody(0.5);
        // The blend mode outlasts the call that sets it, so it is put back before other things are
        // drawn.
        SetBlendMode(platform::BLEND_NONE, 0);
      } else {
        DrawBody(1.0);
      }
      break;
    case EARTH:
      if (earthStep < 2 || earthStep > 4) DrawBody(1.0);  // hidden while the hands rise
      break;
    case WIND_RING:
      DrawBody(1.0);
      if (windStep == 4) DrawWindRing(c);
      break;
    default:
      DrawBody(1.0);
      break;
  }
  return 0;
}
