/*
 * Items enter itemList when constructed and leave it when destroyed, so the list can still hold
 * killed ones. Update draws an item or clears it away, while TakeItem walks the list separately,
 * skips the dead and applies the first pick-up it finds.
 */
#include "enemy/item.h"

#include <algorithm>
#include <cmath>

#include "enemy/enemy.h"
#include "enemy/failed_draw.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"

Item::Item(int kind, float x, float y) : Sprite(PRIORITY_ITEM), kind(kind), x(x), y(y) {
  itemList.Add(this);
  if (kind < 0) Kill();
}

Item::~Item() { itemList.Remove(this); }

int Item::Update() {
  // An item left behind for good in endless mode could never be reached;
  // over a long run they would pile up.
  if (LeftBehindForGood(x)) {
    Kill();
    return 0;
  }
  const int sx = static_cast<int>(std::trunc(x)) - scrollX - 16, sy = static_cast<int>(std::trunc(y)) - scrollY - 16;
  int result = 0;
  switch (kind) {
    case LIFE: result = platform::DrawImage(sx, sy, SheetCellAt(SHEET_ITEM, 0, 256, 24, 24), true); break;
    case EXTRA_LIFE: result = platform::DrawImage(sx, sy, SheetCellAt(SHEET_ITEM, 0, 224, 32, 32), true); break;
    case GAUGE:
      // Subtracts the scroll before truncating, which matters left of the view: x 10.5 with
      // scrollX 20 gives -9 here, but -10 in the form above.
      result = platform::DrawImage(static_cast<int>(std::trunc(x - static_cast<float>(scrollX))) - 16,
                                   static_cast<int>(std::trunc(y - static_cast<float>(scrollY))) - 16,
                                   SheetCellAt(SHEET_ITEM, 224, 256, 32, 32), true);
      break;
    default: break;
  }
  NoteFailedDraw("Item::Update", result);
  return 0;
}

bool TakeItem(Player& player) {
  const PlayerBox p = player.PickUpBox();
  for (Item* item : itemList) {
    if (!item->alive) continue;
    // Touching edges count as a meeting: an item at x 100 reaches left to 84, and a player box
    // ending at 84 takes it.
    if (!(item->x + item->hitRight >= p.left && p.right >= item->x + item->hitLeft && item->y + item->hitBottom >= p.top &&
          p.bottom >= item->y + item->hitTop))
      continue;
    PlaySoundEffect(SE_ITEM);
    // The refill is capped, and the item is used up even when life is already full.
    if (item->kind == Item::LIFE) player.life = std::min(player.life + Item::LIFE_REFILL, Player::START_LIFE);
    if (item->kind == Item::GAUGE) player.power = std::min(player.power + Item::GAUGE_REFILL, Player::MAX_POWER);
    item->Kill();
    return item->kind == Item::EXTRA_LIFE;
  }
  return false;
}
