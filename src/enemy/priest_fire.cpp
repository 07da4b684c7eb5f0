/*
 * Sends a fire ball towards the place the player is heading for and lets it swell on the way. Move
 * steps one counter, and that count sets the hit box, the picture in Update and the moment it
 * begins to burn.
 */
#include "enemy/priest_fire.h"

#include <algorithm>
#include <cmath>

#include "enemy/failed_draw.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

struct Ball {
  int x, y, size;
};
// Spark to blaze, in the order they are shown.
constexpr Ball BALLS[4] = {{608, 256, 32}, {640, 256, 64}, {704, 256, 96}, {480, 256, 128}};

}  // namespace

PriestFire::PriestFire(float x, float y, float targetX, float targetY) : Enemy(PRIORITY_PROJECTILE, x, y, true) {
  kind = KIND_PRIEST_FIRE;
  life = 100;
  const float pvx = playerVelocityPtr ? playerVelocityPtr->first : 0.0f;
  const float pvy = playerVelocityPtr ? playerVelocityPtr->second : 0.0f;
  // The player's own velocity is added as a lead, only a tenth of it vertically; with no velocity
  // to read, it aims at the given spot.
  vx = (targetX - x) / FLIGHT_FRAMES + pvx;
  vy = (targetY - y) / FLIGHT_FRAMES + pvy / 10.0f;
  SetBox(0.0f, 0.0f, 0.0f, 0.0f);
}

int PriestFire::Move(Map&) {
  const int c = ++counter;
  x += vx;
  y += vy;
  // A square growing to 48 pixels either way as the ball swells.
  const float h = static_cast<float>((-96 * c / LIFE_FRAMES) / 2);
  // h is zero or negative, so it serves as left and top, and -h as right and bottom.
  SetBox(h, h, -h, -h);
  if (c == LIFE_FRAMES) {
    Kill();
    return 1;
  }
  return 0;
}

int PriestFire::Update() {
  const float t = static_cast<float>(counter) / LIFE_FRAMES;
  // Squaring t holds back the large pictures: t 0.5 gives 1 and 0.75 gives 2. The min keeps t = 1,
  // which gives 4, inside the table.
  const Ball& b = BALLS[std::min(3, static_cast<int>(4.0f * t * t))];
  NoteFailedDraw("PriestFire::Update",
                 platform::DrawRotated(std::trunc(x - static_cast<float>(scrollX)), std::trunc(y - static_cast<float>(scrollY)),
                                       1.0, 0.0, SheetCellAt(SHEET_BOSS4, b.x, b.y, b.size, b.size), true, false));
  return 0;
}

bool PriestFire::IsHittable() const { return false; }

// It burns only once the time to reach its aim has passed.
bool PriestFire::IsHarmful() const { return counter > FLIGHT_FRAMES; }
