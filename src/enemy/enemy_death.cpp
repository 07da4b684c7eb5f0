/*
 * Plays an enemy's death one frame per Update call, timed by counter. The blink alternates two
 * frames of black silhouette with two of the damaged picture, and bosses add blasts. Bosses other
 * than the Priest are killed at frame 100; the Priest carries on through DrawLastBossFlash until
 * frame 500, when stageState becomes 1. Brightness and blend mode stay in force after a draw, so
 * both methods reset them before they finish drawing.
 */
#include "enemy/enemy_death.h"

#include <cmath>

#include "enemy/enemy.h"
#include "enemy/failed_draw.h"
#include "input/player_settings.h"
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/music_record.h"

namespace {

constexpr int BLINK_FRAMES = 100;     // the pictures blink this long
constexpr int BOSS_BLAST_UNTIL = 70;  // small blasts before this frame, a large one on it
constexpr int FLASH_UNTIL = 200;      // the last boss: white flashes, then ...
constexpr int JEWEL_FADE_UNTIL = 150; // (its jewel darkens until here, then burns inverted)
// The white flashes come every 4 frames (15 a second); with reduce_flashing
// every 20 (3 a second, the most a photosensitive player should see).
constexpr int FLASH_EVERY = 4;
constexpr int GENTLE_FLASH_EVERY = 20;

void Note(int result) { NoteFailedDraw("EnemyDeath::Update", result); }

// Covers the screen in a grey from 0 (black) to 255 (white), using whatever blend mode is set at
// the time.
void FillScreen(int grey) {
  platform::DrawBox(0, 0, platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT, platform::MakeColor(grey, grey, grey), true);
}

// The Priest's jewel, the last thing left of it.
int Jewel(bool damaged) { return SheetCellAt(damaged ? SHEET_BOSS4_DAMAGED : SHEET_BOSS4, 688, 0, 40, 40); }

}  // namespace

EnemyDeath::EnemyDeath(int deadKind, int normalPicture, int damagedPicture, float x, float y, bool mirrored)
    : Effect(DEATH, x, y),
      normalPicture(normalPicture),
      damagedPicture(damagedPicture),
      mirrored(mirrored),
      deadKind(deadKind) {
  SetDeath(deadKind, 0, false);
}

int EnemyDeath::Update() {
  const bool boss = IsBossKind(deadKind);
  if ((!boss && counter == DEATH_FRAMES) || (boss && deadKind != KIND_PRIEST && counter >= BLINK_FRAMES)) {
    Kill();
    return 0;
  }
  // Frame 100 draws both this and the blink below, which runs up to and including 100.
  if (deadKind == KIND_PRIEST && counter >= BLINK_FRAMES) {
    DrawLastBossFlash();
    if (counter == LAST_BOSS_FRAMES) {
      Kill();
      stageState = 1;
      return 0;
    }
  }
  if (boss) {
    ScatterSmallBlast(BOSS_BLAST_UNTIL, false);
    if (counter == BOSS_BLAST_UNTIL) new Effect(LARGE_BLAST, x, y);
  }
  if (counter <= BLINK_FRAMES) {
    const float sx = std::trunc(x) - static_cast<float>(scrollX), sy = std::trunc(y) - static_cast<float>(scrollY);
    if ((counter % 4) / 2 == 0) {
      platform::SetDrawBrightness(0, 0, 0);
      Note(platform::DrawRotated(sx, sy, 1.0, 0.0, normalPicture, true, mirrored));
    } else if (deadKind == KIND_PRIEST) {
      // No tint is set here, so the Priest's damaged picture keeps its own colours where other
      // enemies turn red.
      Note(platform::DrawRotated(sx, sy, 1.0, 0.0, damagedPicture, true, mirrored));
      Note(platform::DrawRotated(sx, sy + 10.0f, 1.0, 0.0, Jewel(true), true, false));
    } else {
      platform::SetDrawBrightness(254, 0, 0);
      Note(platform::DrawRotated(sx, sy, 1.0, 0.0, damagedPicture, true, mirrored));
    }
    platform::SetDrawBrightness(254, 254, 254);
  }
  ++counter;
  return 0;
}

void EnemyDeath::DrawLastBossFlash() {
  using namespace platform;
  const int a = GetRandom(48) - 24, b = GetRandom(48) - 24;
  if (counter % FLASH_EVERY == 0 && counter < FLASH_UNTIL) {
    // The sound keeps its beat either way; only the picture calms down.
    PlaySoundEffect(SE_BOSS_FLASH);
    // 20 is a multiple of 4, so the gentle beat always passes the outer test: it fills at 100,
    // 120, 140, 160 and 180.
    if (!appliedPlayerSettings.reduceFlashing || counter % GENTLE_FLASH_EVERY == 0) FillScreen(255);
  }
  if (counter == FLASH_UNTIL) {
    bossMusic.Stop();
    PlaySoundEffect(SE_BOSS_EXPLOSION);
  }
  if (counter < FLASH_UNTIL) {
    // The white thickens from alpha 0 at frame 100 to 252 at 199; from 200 the grey falls from 255
    // to 0.
    SetBlendMode(BLEND_ALPHA, (counter - BLINK_FRAMES) * 255 / 100);
    FillScreen(255);
  } else if (counter < LAST_BOSS_FRAMES) {
    FillScreen((LAST_BOSS_FRAMES - counter) * 255 / 300);
  }
  const float jx = x + static_cast<float>(a - scrollX), jy = y + static_cast<float>(b - scrollY);
  if (counter < JEWEL_FADE_UNTIL) {
    // Clears the white fill's alpha, which would otherwise make the jewel faint.
    SetBlendMode(BLEND_NONE, 0);
    // 255 at frame 100, 127 at 125 and 5 at 149.
    const int level = (JEWEL_FADE_UNTIL - counter) * 255 / 50;
    SetDrawBrightness(level, level, level);
    DrawRotated(jx, jy, 1.0, GetRandom(32), Jewel(false), true, false);
  } else if (counter < FLASH_UNTIL) {
    const int g = (counter - JEWEL_FADE_UNTIL) * 255 / 50;
    // Picked once so that the inverted and the additive pass overlap exactly; two random calls
    // could give two angles.
    const double angle = GetRandom(32);
    SetBlendMode(BLEND_INVSRC, 255);
    SetDrawBrightness(g, g, g);
    DrawRotated(jx, jy, 1.0, angle, Jewel(false), true, false);
    SetBlendMode(BLEND_ADD, 255);
    DrawRotated(jx, jy, 1.0, angle, Jewel(false), true, false);
  }
  SetDrawBrightness(255, 255, 255);
  SetBlendMode(BLEND_NONE, 0);
}
