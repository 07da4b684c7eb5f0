#include "enemy/effect.h"

#include <cmath>

#include "enemy/enemy.h"
#include "enemy/failed_draw.h"
#include "enemy/item.h"
#include "map/map.h"
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

constexpr int BLAST_STEP = 18;        // frames between a boss's small blasts ...
constexpr int BOSS_BLAST_UNTIL = 90;  // ... until this frame
constexpr int BOSS_BIG_BLAST = 120;   // the three large blasts
constexpr int BUFFALO_SHOWN = 180;    // the Buffalo's silhouette goes before its blasts end
constexpr int BLAST_SPREAD = 64;
constexpr int STORY_DROP_ODDS = 7;    // a drop when a draw of 0..7 is 0
constexpr int ENDLESS_DROP_ODDS = 4;  // ... of 0..4

int PriorityOf(int effectKind) {
  switch (effectKind) {
    case Effect::DEATH: return PRIORITY_EFFECT_0;
    case Effect::SPARK: return PRIORITY_EFFECT_1;
    default: return PRIORITY_EFFECT_2;
  }
}

void Note(int result) { NoteFailedDraw("Effect::Update", result); }

// Kinds whose death picture is an image handle held in `frame`, mirrored
// when `facing` is true.
bool HoldsPicture(int kind) { return kind == KIND_SUBCLASS || kind == KIND_LIZARD || kind == KIND_LUA_ENEMY; }

}  // namespace

Effect::Effect(int effectKind, float x, float y)
    : Sprite(PriorityOf(effectKind)), x(x), y(y), effectKind(effectKind) {
  if (currentMap) mapGeneration_ = currentMap->generation;
  effectList.Add(this);
}

Effect::~Effect() {
  if (IsBossDeath()) bossDying = false;
  effectList.Remove(this);
  if (effectKind != DEATH) return;
  if (IsBossKind(enemyKind)) {
    stageState = 1;
    return;
  }
  // An effect killed with its scene is deleted after the next map has been
  // opened: its item would land in a place it never belonged to.
  if (!currentMap || currentMap->generation != mapGeneration_) return;
  if (endlessMode) {
    if (platform::GetRandom(ENDLESS_DROP_ODDS) == 0) new Item(Item::GAUGE, x, y);
  } else if (platform::GetRandom(STORY_DROP_ODDS) == 0) {
    new Item(Item::LIFE, x, y);
  }
}

void Effect::SetDeath(int deadKind, int deadFrame, bool deadFacing) {
  enemyKind = deadKind;
  frame = deadFrame;
  facing = deadFacing;
  if (IsBossDeath()) bossDying = true;
}

bool Effect::IsBossDeath() const { return effectKind == DEATH && IsBossKind(enemyKind); }

void Effect::ScatterSmallBlast(int until, bool withSound) const {
  if (counter % BLAST_STEP != 0 || counter >= until) return;
  if (withSound) PlaySoundEffect(SE_EFFECT_FIRE);
  const int r1 = platform::GetRandom(BLAST_SPREAD - 1), r2 = platform::GetRandom(BLAST_SPREAD - 1);
  new Effect(SMALL_BLAST, x + static_cast<float>(r1 - BLAST_SPREAD / 2), y + static_cast<float>(r2 - BLAST_SPREAD / 2));
}

int Effect::Update() {
  const float sx = std::trunc(x) - static_cast<float>(scrollX), sy = std::trunc(y) - static_cast<float>(scrollY);
  switch (effectKind) {
    case SPARK:
      if (counter == SPARK_FRAMES) {
        Kill();
        return 0;
      }
      Note(platform::DrawImage(static_cast<int>(sx) - 16, static_cast<int>(sy) - 16,
                               SheetCellAt(SHEET_ATTACK, 224 + 32 * (counter / 6), 448, 32, 32), true));
      break;
    case SMALL_BLAST:
    case LARGE_BLAST: {
      if (counter == BLAST_FRAMES) {
        Kill();
        return 0;
      }
      const bool large = effectKind == LARGE_BLAST;
      const int cell = SheetCellAt(SHEET_ITEM, 32 * (counter / 5), large ? 32 : 0, 32, large ? 64 : 32);
      Note(platform::DrawRotated(sx, sy, 1.0, 0.0, cell, true, false));
      break;
    }
    case DEATH: {
      const bool boss = IsBossKind(enemyKind);
      if ((!boss && counter == DEATH_FRAMES) || (boss && counter >= BOSS_DEATH_FRAMES)) {
        Kill();
        return 0;
      }
      if (boss) {
        ScatterSmallBlast(BOSS_BLAST_UNTIL, true);
        if (counter == BOSS_BIG_BLAST) {
          PlaySoundEffect(SE_EFFECT_FIRE2);
          new Effect(LARGE_BLAST, x, y);
          new Effect(LARGE_BLAST, x - 24.0f, y + 24.0f);
          new Effect(LARGE_BLAST, x + 24.0f, y + 24.0f);
        }
      }
      // The silhouette blinks black and red every two frames.
      if ((counter % 4) / 2 == 1)
        platform::SetDrawBrightness(254, 0, 0);
      else
        platform::SetDrawBrightness(0, 0, 0);
      DrawDeath();
      platform::SetDrawBrightness(254, 254, 254);
      break;
    }
    default:
      // No effect of another kind is made; one that is goes at once rather
      // than lingering undrawn.
      Kill();
      return 0;
  }
  ++counter;
  return 0;
}

void Effect::DrawDeath() const {
  const float sx = std::trunc(x) - static_cast<float>(scrollX), sy = std::trunc(y) - static_cast<float>(scrollY);
  const int f = frame;
  auto draw = [&](int image, bool mirrored) { Note(platform::DrawRotated(sx, sy, 1.0, 0.0, image, true, mirrored)); };
  if (HoldsPicture(enemyKind)) {
    draw(frame, facing);
    return;
  }
  switch (enemyKind) {
    case KIND_BEAST_SMALL: draw(SheetCellAt(SHEET_ENEMY_01_DAMAGED, 32 * f, 0, 32, 32), !facing); break;
    case KIND_SPIDER: draw(SheetCellAt(SHEET_ENEMY_01_DAMAGED, 96 + 32 * f, 0, 32, 32), !facing); break;
    case KIND_LOBBER: draw(SheetCellAt(SHEET_ENEMY_01_DAMAGED, 32 * f, 64, 32, 32), !facing); break;
    case KIND_BIRD: draw(SheetCellAt(SHEET_ENEMY_01_DAMAGED, 64 + 32 * f, 32, 32, 32), !facing); break;
    case KIND_BEE: draw(SheetCellAt(SHEET_ENEMY_01_DAMAGED, 32 * f, 32, 32, 32), !facing); break;
    case KIND_WALKER: draw(SheetCellAt(SHEET_ENEMY_02_DAMAGED, 32 * f, 0, 32, 64), !facing); break;
    case KIND_GUNNER: draw(SheetCellAt(SHEET_ENEMY_02_DAMAGED, 32 * f, 64, 32, 64), !facing); break;
    case KIND_BUFFALO:
      if (counter <= BUFFALO_SHOWN) draw(SheetCell(SHEET_BOSS1_DAMAGED, f), !facing);
      break;
    case KIND_MAN_EATER: {
      draw(SheetCellAt(SHEET_BOSS2_DAMAGED, 96 * f, 0, 96, 128), !facing);
      // The stem, down from the head to the top of the screen.
      const int stem = SheetCellAt(SHEET_BOSS2_DAMAGED, 288, 0, 96, 128);
      for (float stemY = sy; stemY >= 0.0f;) {
        stemY -= 128.0f;
        Note(platform::DrawRotated(sx, stemY, 1.0, 0.0, stem, true, !facing));
      }
      break;
    }
    default:
      break;
  }
}
