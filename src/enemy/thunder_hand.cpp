/*
 * Carries a hand through flying, charging and striking, with counter restarted at each change of
 * step. The hands share thunderPassed, so the first one to reach the player starts the countdown
 * of the others too. Move swaps the hit box when the strike begins, while Update draws the bolt
 * from randomly chosen pieces each frame.
 */
#include "enemy/thunder_hand.h"

#include <cmath>

#include "enemy/failed_draw.h"
#include "platform/platform.h"
#include "shell/game_state.h"

bool thunderPassed = false;

namespace {

constexpr int BOLT_END = 384;  // screen row the bolt reaches down to: the boss room's floor
constexpr int PIECE = 64;

void Note(int result) { NoteFailedDraw("ThunderHand::Update", result); }

}  // namespace

ThunderHand::ThunderHand(bool facingRight, float x, float y) : Enemy(PRIORITY_PROJECTILE, KIND_THUNDER_HAND, x, y) {
  this->facingRight = facingRight;
  life = 100;
  SetBox(-16.0f, -16.0f, 16.0f, 16.0f);
  delay = platform::GetRandom(40);
  // The sideways speed starts between 3 and 6, and the upward speed below between 2 and 4. The
  // random bound is inclusive.
  vx = static_cast<float>(platform::GetRandom(3000)) / 1000.0f + 3.0f;
  if (facingRight) vx = -vx;  // flung away from the player first
  vy = -(static_cast<float>(platform::GetRandom(2000)) / 1000.0f + 2.0f);
}

int ThunderHand::Move(Map&) {
  AdvanceFlash();
  switch (step) {
    case FLYING: {
      // The pull is towards the facing side, against the first fling: from -4.5 it takes 15 frames
      // to stop and 16 more to reach 4.8.
      vx += facingRight ? 0.3f : -0.3f;
      if (vy < 0.0f) vy += 0.06f;
      // Just the speed towards the facing side is capped, so a fling of up to 6 the other way is
      // left alone.
      vx = facingRight ? std::fmin(vx, TOP_SPEED) : std::fmax(vx, -TOP_SPEED);
      if (facingRight ? x >= playerPos.first : playerPos.first >= x) thunderPassed = true;
      bool moves = true;
      if (thunderPassed) {
        // With a delay of 3 it moves on three more frames and stops on the fourth; with 0 it stops
        // at once.
        if (counter == delay) {
          step = CHARGING;
          counter = 0;
          moves = false;
        } else {
          ++counter;
        }
      }
      if (moves) {
        x += vx;
        y += vy;
      }
      // Flung the wrong way (the player stayed behind the Priest), it would
      // fly forever: once far off screen it goes.
      if (step == FLYING && RemoveIfOffScreen()) return 1;
      return 0;
    }
    case CHARGING:
      if (++counter == CHARGE_FRAMES) {
        step = STRIKING;
        // The box now hangs from the hand's centre instead of surrounding it, so the hand itself
        // no longer has its old width.
        SetBox(-1.0f, 0.0f, 1.0f, 1000.0f);
        counter = 0;
      }
      return 0;
    default:
      if (counter == 0) PlaySoundEffect(SE_PRIEST_THUNDER);
      if (++counter == STRIKE_FRAMES) {
        Kill();
        return 1;
      }
      return 0;
  }
}

int ThunderHand::Update() {
  using platform::GetRandom;
  const int sx = static_cast<int>(std::trunc(x - static_cast<float>(scrollX)));
  const int sy = static_cast<int>(std::trunc(y - static_cast<float>(scrollY)));
  // The pictures face left.
  const int hand = SheetCellAt(SHEET_BOSS4, 768, step == FLYING ? 0 : 64, 64, 64);
  Note(platform::DrawRotated(static_cast<float>(sx), static_cast<float>(sy), 1.0, 0.0, hand, true, facingRight));
  if (step != STRIKING) return 0;
  switch (GetRandom(2)) {
    case 0: platform::SetDrawBrightness(0, 0, 255); break;
    case 1: platform::SetDrawBrightness(0, 255, 255); break;
    default: platform::SetDrawBrightness(255, 255, 255); break;
  }
  Note(platform::DrawRotated(static_cast<float>(sx), static_cast<float>(sy), 1.0, 0.0, SheetCellAt(SHEET_BOSS4, 864, 256, 32, 32),
                             true, false));
  static constexpr int PIECES[4][2] = {{800, 256}, {832, 256}, {800, 320}, {832, 320}};
  // The last piece is cut at the floor: with sy at 100 the pieces start at 116, 180, 244, 308 and
  // 372, and the last is 12 pixels high.
  for (int top = sy + 16; top < BOLT_END; top += PIECE) {
    const int* piece = PIECES[GetRandom(3)];
    const bool mirrored = GetRandom(1) == 1;
    const int h = top + PIECE > BOLT_END ? BOLT_END - top : PIECE;
    Note(platform::DrawImageRect(sx - 16, top, 0, 0, 32, h, SheetCellAt(SHEET_BOSS4, piece[0], piece[1], 32, PIECE), true,
                                 mirrored));
  }
  const int flashY = 288 + 32 * GetRandom(2);
  const bool mirrored = GetRandom(1) == 1;
  Note(platform::DrawImageRect(sx - 16, BOLT_END - 32, 0, 0, 32, 32, SheetCellAt(SHEET_BOSS4, 864, flashY, 32, 32), true,
                               mirrored));
  // Brightness is shared drawing state, so the bolt's tint must be undone before anything else is
  // drawn.
  platform::SetDrawBrightness(254, 254, 254);
  return 0;
}
