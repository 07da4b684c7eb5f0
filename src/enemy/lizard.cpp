#include "enemy/lizard.h"

#include "enemy/effect.h"
#include "enemy/lizard_fire.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

constexpr float MOUTH = 24.0f;  // a breath starts this far ahead of its centre
// It goes when this far outside the view.
constexpr int AWAY_SIDE = 128, AWAY_ABOVE = 128, AWAY_BELOW = 128;

}  // namespace

Lizard::Lizard(float x, float y) : Enemy(PRIORITY_ENEMY, KIND_LIZARD, x, y) {
  life = 4;
  SetBox(-24.0f, -8.0f, 24.0f, 8.0f);
  RememberMarker(MARKER_LIZARD, y);
}

Lizard::~Lizard() {
  if (life > 0) return;
  Effect* death = new Effect(Effect::DEATH, x, y);
  death->SetDeath(KIND_LIZARD, SheetCellAt(SHEET_ENEMY_02_DAMAGED, 128, 64, 64, 32), !facingRight);
}

int Lizard::Move(Map&) {
  if (counter == BREATH_START) PlaySoundEffect(SE_LIZARD_FIRE);
  if (counter >= BREATH_START && counter < BREATH_END && counter % BREATH_EVERY == 0)
    new LizardFire(facingRight, facingRight ? x + MOUTH : x - MOUTH, y);
  if (++counter >= CYCLE) counter = 0;
  const float left = static_cast<float>(scrollX), top = static_cast<float>(scrollY);
  if (x < left - AWAY_SIDE || x > left + platform::SCREEN_WIDTH + AWAY_SIDE || y < top - AWAY_ABOVE ||
      y > top + platform::SCREEN_HEIGHT + AWAY_BELOW)
    Kill();
  return 0;
}

int Lizard::PictureNow(bool damaged) const {
  // Cells 0-5 in two columns of 64 x 32 pictures; 2 and 3 are not shown.
  const int p = counter < BREATH_START ? 4 : counter < BREATH_END ? 5 : (counter / 32) % 2;
  return SheetCellAt(damaged ? SHEET_ENEMY_02_DAMAGED : SHEET_ENEMY_02, 128 + 64 * (p % 2), 64 + 32 * (p / 2), 64, 32);
}

int Lizard::Update() {
  if (flash != 0)
    platform::SetDrawBrightness(254, 0, 0);
  else
    platform::SetDrawBrightness(254, 254, 254);
  // The lizard counts its flash here, in drawing.
  if (flash != 0) flash = (flash + 1) % 5;
  DrawCentred(PictureNow(flash != 0), !facingRight);
  platform::SetDrawBrightness(254, 254, 254);
  return 0;
}
