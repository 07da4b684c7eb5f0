/*
 * Runs a tendril on a timetable: Move turns the frame counter into a phase and the phase into a
 * speed, and Update picks the head's picture from the phase and tiles the body back to the edge of
 * entry. A non-zero flash replaces whatever phase the counter chose that frame.
 */
#include "enemy/man_eater_sub.h"

#include <cmath>

#include "platform/platform.h"
#include "shell/game_state.h"

ManEaterSub::ManEaterSub(bool fromLeft, float x, float y) : Enemy(PRIORITY_ENEMY, KIND_MAN_EATER_SUB, x, y) {
  this->x = static_cast<float>(fromLeft ? scrollX - 64 : scrollX + 704);
  this->y = playerPos.second + static_cast<float>(platform::GetRandom(128) - 64);
  facingRight = fromLeft;
  life = 1000;
  SetBox(-64.0f, -16.0f, 56.0f, 32.0f);
}

int ManEaterSub::Move(Map&) {
  // From count 0 it creeps 32 frames at 3 pixels (96), waits until 64, lunges 37 frames at 6
  // (222), holds from 101 and withdraws from 131.
  const int c = counter;
  if (c == 32) phase = WAIT;
  if (c == 64 && phase != LUNGE) {
    PlaySoundEffect(SE_ENEMY_THUNDER);
    phase = LUNGE;
  }
  if (c == 101) phase = HOLD;
  if (c == 131) phase = WITHDRAW;
  // Once struck, it flinches away for good.
  if (flash != 0) phase = STRUCK;
  const float ahead = facingRight ? 1.0f : -1.0f;
  switch (phase) {
    case CREEP: x += 3.0f * ahead; break;
    case LUNGE: x += 6.0f * ahead; break;
    case WITHDRAW: x -= 4.0f * ahead; break;
    case STRUCK: x -= 8.0f * ahead; break;
    default: break;
  }
  if (std::fabs(x - (static_cast<float>(scrollX) + 320.0f)) > OFF_SCREEN ||
      std::fabs(y - (static_cast<float>(scrollY) + 240.0f)) > OFF_SCREEN) {
    Kill();
    return 1;
  }
  ++counter;
  return 0;
}

int ManEaterSub::Update() {
  platform::SetDrawBrightness(254, flash ? 0 : 254, flash ? 0 : 254);
  const bool biting = phase == LUNGE || phase == HOLD;
  DrawCentred(SHEET_BOSS2, biting ? 128 : 0, 160, 128, 96, !facingRight);
  // The vine behind it, back to the edge of the screen it came from.
  const int body = SheetCellAt(SHEET_BOSS2, 256, 160, 128, 96);
  const int sx = static_cast<int>(std::trunc(x)) - scrollX;
  const int sy = static_cast<int>(std::trunc(y)) - scrollY - 48;
  if (facingRight) {
    // t starts at the head's left edge and steps back before drawing: with sx 200 it is 136, so
    // pieces go at 8 and -120, and the negative t ends the loop.
    for (int t = sx - 64; t >= 0 && t <= platform::SCREEN_WIDTH;) {
      t -= 128;
      platform::DrawImage(t, sy, body, true);
    }
  } else {
    for (int t = sx + 64; t >= 0 && t <= platform::SCREEN_WIDTH; t += 128) platform::DrawImageMirrored(t, sy, body, true);
  }
  platform::SetDrawBrightness(254, 254, 254);
  return 0;
}
