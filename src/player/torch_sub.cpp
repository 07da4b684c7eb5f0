#include "player/torch_sub.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

constexpr int FIRST_FIRE_X = 2 * Attack::PICTURE_SIZE;  // fire pictures follow the torch's two

}  // namespace

TorchSub::TorchSub(float x, float y, int spread) : Attack(x, y), spread(spread) {}

int TorchSub::Update() {
  // A fire burns out at BURN_FRAMES, before it could show a sixth picture.
  int picture = std::min(counter / FRAME_LENGTH, FRAME_COUNT - 1);
  int image =
      SheetCellAt(SHEET_ATTACK, FIRST_FIRE_X + PICTURE_SIZE * picture, PICTURE_ROW_Y, PICTURE_SIZE, PICTURE_SIZE);
  platform::DrawImage(static_cast<int>(std::trunc(x)) - scrollX - PICTURE_SIZE / 2,
                      static_cast<int>(std::trunc(y)) - scrollY - PICTURE_SIZE / 2, image, true);
  ++counter;
  return 0;
}

void TorchSub::Burn() {
  if (counter != BURN_FRAMES) return;
  if (spread == SPREADS) {
    PlaySoundEffect(SE_ATTACK_FIRE);
    new TorchSub(x - SPREAD_DISTANCE, y, LEFT_FIRE);
    new TorchSub(x + SPREAD_DISTANCE, y, RIGHT_FIRE);
  }
  Kill();
}
