/*
 * Flies a blade and its two echoes, each along its own angle and each reflected separately by Fly.
 * Bounces of the blade alone are counted and heard. Pulse derives the three sizes from counter.
 */
#include "enemy/wind.h"

#include <cmath>

#include "enemy/failed_draw.h"
#include "platform/platform.h"
#include "platform/portable_math.h"
#include "shell/game_state.h"

namespace {

// One step along the angle, reflected off the band's lines. True when it
// bounced.
bool Fly(float& x, float& y, float& angle) {
  x = static_cast<float>(x + Wind::SPEED * platform::Cos(angle));
  y = static_cast<float>(y + Wind::SPEED * platform::Sin(angle));
  if (y < Wind::TOP) {
    // The overshoot is folded back inside: y 1885 becomes 1891. Negating the angle reverses the
    // vertical motion and keeps the horizontal.
    y = Wind::TOP + (Wind::TOP - y);
    angle = -angle;
    return true;
  }
  if (y > Wind::BOTTOM) {
    y = Wind::BOTTOM - (y - Wind::BOTTOM);
    angle = -angle;
    return true;
  }
  return false;
}

}  // namespace

Wind::Wind(float angle, float x, float y) : Enemy(PRIORITY_PROJECTILE, KIND_WIND, x, y), angle(angle) {
  facingRight = true;
  life = 100;
  SetBox(-8.0f, -8.0f, 8.0f, 8.0f);
  // The echoes start 16 and 32 pixels behind the blade, on the line it is about to fly.
  for (int h = 1; h <= 2; ++h)
    trail[h - 1] = {static_cast<float>(x - 16.0 * h * platform::Cos(angle)),
                    static_cast<float>(y - 16.0 * h * platform::Sin(angle)), angle, 1.0f};
  Pulse();
}

void Wind::Pulse() {
  // The 6.28 is about one full turn, split into five steps. The blade's scale stays between 0.5
  // and 1; the echoes run one and two radians ahead, divided by 2 and 3.
  const double s = (counter % 5) * 6.28 / 5.0;
  scale = static_cast<float>(platform::Sin(s) * 0.25 + 0.75);
  for (int i = 0; i < 2; ++i) trail[i].scale = static_cast<float>((platform::Sin(s + i + 1) * 0.25 + 0.75) / (i + 2));
}

int Wind::Move(Map&) {
  Pulse();
  AdvanceFlash();
  if (Fly(x, y, angle)) {
    ++bounces;
    PlaySoundEffect(SE_PRIEST_REFLECT);
  }
  // The result is ignored here, so an echo reaching a line neither adds to bounces nor plays the
  // sound.
  for (Piece& piece : trail) Fly(piece.x, piece.y, piece.angle);
  ++counter;
  if (bounces >= LAST_BOUNCE || x < LEFT_END || x > RIGHT_END) {
    Kill();
    return 1;
  }
  return 0;
}

int Wind::Update() {
  const int image = SheetCellAt(SHEET_BOSS4, 992, 256, 32, 128);
  auto draw = [&](float px, float py, float a, float s) {
    NoteFailedDraw("Wind::Update", platform::DrawRotated(std::trunc(px - static_cast<float>(scrollX)),
                                                         std::trunc(py - static_cast<float>(scrollY)), s, a, image, true,
                                                         false));
  };
  draw(x, y, angle, scale);
  draw(trail[1].x, trail[1].y, trail[1].angle, trail[1].scale);
  draw(trail[0].x, trail[0].y, trail[0].angle, trail[0].scale);
  return 0;
}
