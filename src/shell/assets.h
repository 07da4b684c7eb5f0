// The asset catalogue: every picture and sound effect the game's own code
// draws or plays, loaded once up front (and again after a window-mode
// change) and looked up by plain reads afterwards.
//
// A picture file is a sheet: loaded whole, with cells cut from it as
// rectangles that share its pixels. Other code names a cell by its sheet and
// rectangle, SheetCellAt(SHEET_ITEM, 0, 256, 24, 24), or by its number in a
// sheet divided into a regular grid, SheetCell(SHEET_CHAR_08, k). The cells
// listed in LoadCatalogue's table are cut during the load; any other
// rectangle is cut the first time it is asked for (no file is read). Enemy
// and boss sheets have damaged twins (file name with an underscore before
// the extension) of the same layout, drawn while an enemy flashes; every
// cell cut from one is cut from the other too.
//
// Handles are platform image and sound handles; -1 is a picture or sound
// that failed to load, and every cell of a missing sheet is -1 as well.
// Drawing -1 fails and playing it does nothing; a missing file is not an
// error.
#pragma once

// Sheets in load order.
enum Sheet {
  SHEET_TITLE,
  SHEET_TITLE_MENU,  // cells 0-3: the four menu labels, 256 x 40
  SHEET_SELECT,
  SHEET_OPTION_BG,
  SHEET_GAMEOVER,
  SHEET_PLAYER,  // cells 0-25: the player's frames
  SHEET_ITEM,
  SHEET_CHAR_08,  // cells 0-127: 8 x 8 glyphs of codes 32-159
  SHEET_CHAR_16,  // cells 0-127: 16 x 16 glyphs
  SHEET_CHAR_24,  // cells 0-254: 24 x 24 glyphs from code 32
  SHEET_ENEMY_03,
  SHEET_ENEMY_01,
  SHEET_ENEMY_01_DAMAGED,
  SHEET_ENEMY_02,
  SHEET_ENEMY_02_DAMAGED,
  SHEET_BOSS1,  // cells 0-7: 96 x 128, 4 across
  SHEET_BOSS1_DAMAGED,
  SHEET_BOSS2,
  SHEET_BOSS2_DAMAGED,
  SHEET_BOSS3,  // cells 0-10: 192 x 160, 4 across (cells of division 1: the same size, 2 across)
  SHEET_BOSS3_DAMAGED,
  SHEET_ATTACK,
  SHEET_BOSS4,
  SHEET_BOSS4_DAMAGED,
  SHEET_BOSS4_SHADOW,
  SHEET_COUNT
};

// Sound effects in load order, named by what plays them.
enum SoundEffect {
  SE_NEEDLE_CHARGE,     // 戦闘＿溜め
  SE_NEEDLE_SWORD,      // 武器＿剣
  SE_TORCH_THROW,       // tm2_fire003
  SE_PLAYER_HURT,       // tm2_shoot003
  SE_JUMP,              // tm2_slash001
  SE_JUMPER,            // pyoro36
  SE_ITEM,              // cursor32
  SE_PI,                // pi (loaded, not played)
  SE_CURSOR,            // カーソル（固い）2: a menu cursor moves
  SE_CONFIRM,           // アイテム＿アイテム使用: a menu choice is confirmed
  SE_HIT,               // arrow00
  SE_DEFEAT,            // bosu16
  SE_ATTACK_FIRE,       // fire01, the attacks' own handle
  SE_EFFECT_FIRE,       // fire01, the effects' handle
  SE_EFFECT_FIRE2,      // fire02, effects and the Priest
  SE_LIZARD_FIRE,       // fire02, the lizard's handle
  SE_ENEMY_THROW,       // 足で＿逃げる
  SE_BOSS_STEP_A,       // boss01_walk_01
  SE_BOSS_STEP_B,       // boss01_walk_02
  SE_ENEMY_THUNDER,     // 雷系＿小さい雷
  SE_ENEMY_BITE,        // 魔物＿モンスター攻撃2
  SE_ENEMY_FAN,         // 風系＿かまいたち
  SE_ENEMY_SWISH,       // そのほか＿風を切る
  SE_INSECT_ROAR,       // 精神系＿精神波
  SE_INSECT_BITE,       // 魔物＿かみつく2
  SE_INSECT_TRAP,       // トラップ（とらばさみ）
  SE_INSECT_SWISH,      // そのほか＿風を切る
  SE_INSECT_ATTACK,     // 魔物＿モンスター攻撃2
  SE_PRIEST_WARP,       // 移動＿ワープ2
  SE_PRIEST_MAGIC2,     // 魔法＿魔法2
  SE_PRIEST_TRANSFORM,  // 変化＿どろんと変身
  SE_PRIEST_WIND,       // 風系＿かまいたち
  SE_PRIEST_THUNDER,    // 雷系＿小さい雷
  SE_PRIEST_MAGIC,      // 魔法＿魔法
  SE_PRIEST_ARROW,      // 魔法＿魔法の矢
  SE_PRIEST_REFLECT,    // bougyohansha
  SE_PRIEST_SPLIT,      // 変化＿分裂
  SE_PRIEST_ROCK,       // 地系＿岩
  SE_PRIEST_FIRE_PILLAR,  // 炎系＿火柱が走る
  SE_CURSOR19,          // cursor19 (loaded, not played)
  SE_BOSS_FLASH,        // 光系＿フラッシュ
  SE_BOSS_EXPLOSION,    // 炎系＿爆発2
  SE_PICKUP_SMALL,      // アイテム＿アイテム獲得小（拾う） (loaded, not played)
  SE_WARP,              // byoro06
  SE_WARP_2,            // the same handle as SE_WARP
  SE_WARP_TRANSFORM,    // the same handle as SE_PRIEST_TRANSFORM
  SE_COUNT
};

// Releases the previous load's pictures and sounds, then loads every sheet
// and sound in order. 0; -1 when a glyph sheet is missing, in which case
// everything after it in the order (enemy, boss and attack sheets and all
// sounds) stays unloaded. Images cut from a catalogue picture by other code
// (the scripts' cells) keep their pixels across a reload; only the
// catalogue's own handle numbers change.
int LoadCatalogue();
// Releases everything the catalogue holds (program end, tests).
void ReleaseCatalogue();

// The whole picture of a sheet.
int SheetImage(Sheet sheet);
// A handle of the caller's own to a sheet's whole picture, sharing its
// pixels, that stays valid through later reloads (the scripts keep theirs
// for the whole run). -1 when the sheet is missing.
int ShareSheet(Sheet sheet);
// Cell k of a sheet's regular grid (division 1: boss3's second grid). -1
// for a cell the sheet does not have.
int SheetCell(Sheet sheet, int k, int division = 0);
// The cell at rectangle (x, y, w, h) of a sheet; -1 when the sheet is
// missing or the rectangle does not fit inside it.
int SheetCellAt(Sheet sheet, int x, int y, int w, int h);
// The damaged twin of an enemy or boss sheet (the sheet itself if it has none).
Sheet DamagedSheet(Sheet sheet);

int SoundHandle(SoundEffect effect);
// Plays an effect once in the background from its start.
void PlaySoundEffect(SoundEffect effect);

// The file a sheet or sound loads from (a game path with '\').
const char* SheetFile(Sheet sheet);
const char* SoundFile(SoundEffect effect);
