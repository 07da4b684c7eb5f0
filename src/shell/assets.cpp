/*
 * Loads the game's pictures and sounds into two tables of handles and hands those out by number or
 * by rectangle. LoadCatalogue first empties the tables, then loads each sheet before cutting cells
 * from it, since a cell can only be derived from a loaded whole. Cells are remembered by
 * rectangle, and the numbered grids hold copies of the same handles. A failed load or cut shows as
 * -1, which the look-ups pass on to the caller.
 */
#include "shell/assets.h"

#include <array>
#include <map>
#include <vector>

#include "platform/platform.h"

namespace {

// A map key, ordered by x, y, w, then h: rectangles at the same place but of different size are
// separate cells.
struct Rect {
  int x, y, w, h;
  bool operator<(const Rect& o) const {
    return std::array<int, 4>{x, y, w, h} < std::array<int, 4>{o.x, o.y, o.w, o.h};
  }
};

struct SheetHandles {
  int whole = -1;
  std::array<std::vector<int>, 2> grids;  // numbered cells of the regular divisions
  // This map owns the derived handles. The grids only repeat them, so release goes through here
  // alone.
  std::map<Rect, int> cells;              // cells by rectangle
};

std::array<SheetHandles, SHEET_COUNT> sheets;
// Starts at -1, not 0, because ReleaseCatalogue runs before the first load and would take 0 for a
// handle to delete.
std::array<int, SE_COUNT> sounds = [] {
  std::array<int, SE_COUNT> all{};
  all.fill(-1);
  return all;
}();

// Indexed by Sheet, so the order must follow the enum.
const char* const kSheetFiles[SHEET_COUNT] = {
    "img\\title.png",    "img\\title_menu.png", "img\\select.png",    "img\\option_bg.png", "img\\gameover.png",
    "img\\player.png",   "img\\item.png",       "img\\char_08.png",   "img\\char_16.png",   "img\\char_24.png",
    "img\\enemy_03.png", "img\\enemy_01.png",   "img\\enemy_01_.png", "img\\enemy_02.png",  "img\\enemy_02_.png",
    "img\\boss1.png",    "img\\boss1_.png",     "img\\boss2.png",     "img\\boss2_.png",    "img\\boss3.png",
    "img\\boss3_.png",   "img\\attack.png",     "img\\boss4.png",     "img\\boss4_.png",    "img\\boss4_shadow.png",
};

// Indexed by SoundEffect. A file named twice is loaded twice, except for the two effects that
// LoadSounds shares.
const char* const kSoundFiles[SE_COUNT] = {
    "snd\\戦闘＿溜め.wav",
    "snd\\武器＿剣.wav",
    "snd\\tm2_fire003.wav",
    "snd\\tm2_shoot003.wav",
    "snd\\tm2_slash001.wav",
    "snd\\pyoro36.wav",
    "snd\\cursor32.wav",
    "snd\\pi.wav",
    "snd\\カーソル（固い）2.wav",
    "snd\\アイテム＿アイテム使用.wav",
    "snd\\arrow00.wav",
    "snd\\bosu16.wav",
    "snd\\fire01.wav",
    "snd\\fire01.wav",
    "snd\\fire02.wav",
    "snd\\fire02.wav",
    "snd\\足で＿逃げる.wav",
    "snd\\boss01_walk_01.wav",
    "snd\\boss01_walk_02.wav",
    "snd\\雷系＿小さい雷.wav",
    "snd\\魔物＿モンスター攻撃2.wav",
    "snd\\風系＿かまいたち.wav",
    "snd\\そのほか＿風を切る.wav",
    "snd\\精神系＿精神波.wav",
    "snd\\魔物＿かみつく2.wav",
    "snd\\トラップ（とらばさみ）.wav",
    "snd\\そのほか＿風を切る.wav",
    "snd\\魔物＿モンスター攻撃2.wav",
    "snd\\移動＿ワープ2.wav",
    "snd\\魔法＿魔法2.wav",
    "snd\\変化＿どろんと変身.wav",
    "snd\\風系＿かまいたち.wav",
    "snd\\雷系＿小さい雷.wav",
    "snd\\魔法＿魔法.wav",
    "snd\\魔法＿魔法の矢.wav",
    "snd\\bougyohansha.wav",
    "snd\\変化＿分裂.wav",
    "snd\\地系＿岩.wav",
    "snd\\炎系＿火柱が走る.wav",
    "snd\\cursor19.wav",
    "snd\\光系＿フラッシュ.wav",
    "snd\\炎系＿爆発2.wav",
    "snd\\アイテム＿アイテム獲得小（拾う）.wav",
    "snd\\byoro06.wav",
    "snd\\byoro06.wav",
    "snd\\変化＿どろんと変身.wav",
};

bool HasTwin(Sheet sheet) { return DamagedSheet(sheet) != sheet; }

// Asking again for a rectangle returns the handle already made, so one cell may stand in several
// grids and still be deleted once.
int Derive(Sheet sheet, const Rect& r) {
  SheetHandles& s = sheets[sheet];
  auto found = s.cells.find(r);
  if (found != s.cells.end()) return found->second;
  if (s.whole < 0) return -1;
  int handle = platform::DeriveImage(s.whole, r.x, r.y, r.w, r.h);
  // Only real cells are kept, so mistaken requests do not grow the table.
  if (handle >= 0) s.cells[r] = handle;
  return handle;
}

// Cuts a rectangle from a sheet and, for an enemy or boss sheet, the same
// rectangle from its damaged twin.
int Cut(Sheet sheet, int x, int y, int w, int h) {
  // The twin's handle is not returned, only remembered in its own table. Both sheets must be
  // loaded before this, or the twin's cell is not made.
  if (HasTwin(sheet)) Derive(DamagedSheet(sheet), Rect{x, y, w, h});
  return Derive(sheet, Rect{x, y, w, h});
}

// xTo is the left edge of the last cell, inclusive: 0 to 160 in steps of 32 cuts six cells.
void CutRow(Sheet sheet, int xFrom, int xTo, int step, int y, int w, int h) {
  for (int x = xFrom; x <= xTo; x += step) Cut(sheet, x, y, w, h);
}

// A row as wide as the sheet: as many cells as fit.
void CutFullRow(Sheet sheet, int y, int w, int h) {
  int width = 0;
  platform::GetImageSize(sheets[sheet].whole, &width, nullptr);
  // For a sheet 100 wide and cells of 32, xTo is 68, so cells start at 0, 32 and 64. A sheet
  // narrower than one cell gives none.
  CutRow(sheet, 0, width - w, w, y, w, h);
}

// Cell k of a grid of `count` cells, `columns` across, is at
// ((k mod columns) w, (k div columns) h).
void CutGrid(Sheet sheet, int division, int count, int columns, int w, int h) {
  std::vector<int>& grid = sheets[sheet].grids[static_cast<size_t>(division)];
  grid.clear();
  // A failed cut still takes its place as -1, so later cells keep their numbers. With 4 columns of
  // 96 by 128, cell 5 is at (96, 128). The twin is not cut here, unlike in Cut.
  for (int k = 0; k < count; ++k) grid.push_back(Derive(sheet, Rect{(k % columns) * w, (k / columns) * h, w, h}));
}

// Overwrites the old handle without deleting it, so ReleaseCatalogue has to come first.
void LoadWhole(Sheet sheet) { sheets[sheet].whole = platform::LoadImage(kSheetFiles[sheet]); }
// Sheets the title does not show (the figures of play, the other screens'
// pictures): read by their headers now, decoded at the first stage's title
// card, as endless mode starts or when first drawn, not before the title.
void LoadLater(Sheet sheet) { sheets[sheet].whole = platform::LoadImageDeferred(kSheetFiles[sheet]); }

// The order of the pushes is the frame number SheetCell takes: 0 to 19 from a regular grid (frame
// 6 is at (64, 64)), then 20 to 25 from scattered places.
void CutPlayer() {
  std::vector<int>& frames = sheets[SHEET_PLAYER].grids[0];
  frames.clear();
  for (int i = 0; i < 20; ++i) frames.push_back(Derive(SHEET_PLAYER, Rect{32 * (i % 4), 64 * (i / 4), 32, 64}));
  frames.push_back(Derive(SHEET_PLAYER, Rect{0, 320, 32, 64}));
  frames.push_back(Derive(SHEET_PLAYER, Rect{0, 384, 64, 32}));  // lying down
  frames.push_back(Derive(SHEET_PLAYER, Rect{32, 320, 32, 64}));
  frames.push_back(Derive(SHEET_PLAYER, Rect{64, 320, 32, 64}));
  frames.push_back(Derive(SHEET_PLAYER, Rect{128, 0, 32, 64}));
  frames.push_back(Derive(SHEET_PLAYER, Rect{160, 0, 32, 64}));
}

// These cells get no numbers; they are found again by their exact rectangle through SheetCellAt.
void CutItem() {
  for (int x : {0, 24, 48}) Cut(SHEET_ITEM, x, 256, 24, 24);  // full, half and empty heart
  Cut(SHEET_ITEM, 0, 224, 32, 32);                             // extra life
  Cut(SHEET_ITEM, 192, 288, 32, 32);
  Cut(SHEET_ITEM, 224, 288, 32, 32);
  Cut(SHEET_ITEM, 224, 256, 32, 32);
  for (int y : {0, 288, 320}) CutRow(SHEET_ITEM, 0, 160, 32, y, 32, 32);
  CutRow(SHEET_ITEM, 0, 160, 32, 32, 32, 64);
}

void LoadFigureSheets() {
  LoadLater(SHEET_ENEMY_03);
  CutRow(SHEET_ENEMY_03, 0, 160, 32, 32, 32, 64);
  CutRow(SHEET_ENEMY_03, 0, 64, 32, 0, 32, 32);

  // All four are loaded before any row is cut, because Cut also cuts the damaged sheet.
  for (Sheet s : {SHEET_ENEMY_01, SHEET_ENEMY_01_DAMAGED, SHEET_ENEMY_02, SHEET_ENEMY_02_DAMAGED}) LoadLater(s);
  for (int y = 0; y <= 160; y += 32) CutFullRow(SHEET_ENEMY_01, y, 32, 32);
  for (int y = 0; y <= 192; y += 64) CutFullRow(SHEET_ENEMY_02, y, 32, 64);
  for (int y : {64, 96, 128}) CutRow(SHEET_ENEMY_02, 128, 192, 64, y, 64, 32);

  for (Sheet s : {SHEET_BOSS1, SHEET_BOSS1_DAMAGED}) {
    LoadLater(s);
    CutGrid(s, 0, 8, 4, 96, 128);
  }
  for (Sheet s : {SHEET_BOSS2, SHEET_BOSS2_DAMAGED}) LoadLater(s);
  CutRow(SHEET_BOSS2, 0, 288, 96, 0, 96, 128);
  CutRow(SHEET_BOSS2, 0, 256, 128, 160, 128, 96);
  for (Sheet s : {SHEET_BOSS3, SHEET_BOSS3_DAMAGED}) {
    LoadLater(s);
    // The two divisions overlap: cell 2 of this one and cell 4 of the next are both at (0, 160)
    // and share one handle.
    CutGrid(s, 1, 6, 2, 192, 160);
    CutGrid(s, 0, 11, 4, 192, 160);
  }

  LoadLater(SHEET_ATTACK);
  for (int x = 0; x <= 640; x += 160)
    for (int y = 0; y <= 384; y += 64) Cut(SHEET_ATTACK, x, y, 160, 64);
  CutRow(SHEET_ATTACK, 0, 256, 32, 448, 32, 32);

  // No cells are cut ahead for these; SheetCellAt makes them on request.
  for (Sheet s : {SHEET_BOSS4, SHEET_BOSS4_DAMAGED, SHEET_BOSS4_SHADOW}) LoadLater(s);
}

void LoadSounds() {
  for (int i = 0; i < SE_COUNT; ++i) {
    if (i == SE_WARP_2) {
      // Shares the handle instead of loading again. The source must come earlier in the enum, or
      // this would copy the -1 left by ReleaseCatalogue. ReleaseCatalogue must name the same two
      // copies.
      sounds[i] = sounds[SE_WARP];
    } else if (i == SE_WARP_TRANSFORM) {
      sounds[i] = sounds[SE_PRIEST_TRANSFORM];
    } else {
      sounds[i] = platform::LoadSoundDeferred(kSoundFiles[i]);
    }
  }
}

}  // namespace

// Handles given out earlier are dead after this, except those from ShareSheet, which are not
// recorded here.
void ReleaseCatalogue() {
  for (SheetHandles& s : sheets) {
    for (auto& cell : s.cells)
      if (cell.second >= 0) platform::DeleteImage(cell.second);
    if (s.whole >= 0) platform::DeleteImage(s.whole);
    // Back to -1 and empty tables, so a second call deletes nothing twice.
    s = SheetHandles{};
  }
  for (int i = 0; i < SE_COUNT; ++i) {
    // Shared handles are deleted once, by their first owner.
    bool copy = i == SE_WARP_2 || i == SE_WARP_TRANSFORM;
    if (!copy && sounds[i] >= 0) platform::DeleteSound(sounds[i]);
    sounds[i] = -1;
  }
}

// Returns -1 only when a glyph sheet fails; other failures leave -1 handles and the load goes on.
int LoadCatalogue() {
  ReleaseCatalogue();
  for (Sheet s : {SHEET_TITLE, SHEET_TITLE_MENU, SHEET_SELECT}) LoadWhole(s);
  for (Sheet s : {SHEET_OPTION_BG, SHEET_GAMEOVER}) LoadLater(s);
  CutGrid(SHEET_TITLE_MENU, 0, 4, 1, 256, 40);
  LoadLater(SHEET_PLAYER);
  CutPlayer();
  LoadLater(SHEET_ITEM);
  CutItem();

  // Without its glyphs the game cannot show text; the load stops here, as
  // it always has, leaving the figures and sounds after it unloaded.
  const struct {
    Sheet sheet;
    int count, size;
  } fonts[] = {{SHEET_CHAR_08, 128, 8}, {SHEET_CHAR_16, 128, 16}, {SHEET_CHAR_24, 255, 24}};
  for (const auto& font : fonts) {
    LoadWhole(font.sheet);
    if (sheets[font.sheet].whole < 0) return -1;
    // Sixteen glyphs to a row: in the size 8 sheet, cell 65 is at (8, 32).
    CutGrid(font.sheet, 0, font.count, 16, font.size, font.size);
  }

  LoadFigureSheets();
  LoadSounds();
  return 0;
}

int SheetImage(Sheet sheet) { return sheet >= 0 && sheet < SHEET_COUNT ? sheets[sheet].whole : -1; }

// Makes a new handle over the whole sheet on each call. It is kept in no table, so
// ReleaseCatalogue does not delete it.
int ShareSheet(Sheet sheet) {
  int whole = SheetImage(sheet), w = 0, h = 0;
  if (platform::GetImageSize(whole, &w, &h) != 0) return -1;
  return platform::DeriveImage(whole, 0, 0, w, h);
}

// A valid number can still give -1, when that cell could not be cut.
int SheetCell(Sheet sheet, int k, int division) {
  if (sheet < 0 || sheet >= SHEET_COUNT || division < 0 || division > 1) return -1;
  const std::vector<int>& grid = sheets[sheet].grids[static_cast<size_t>(division)];
  return k >= 0 && k < static_cast<int>(grid.size()) ? grid[static_cast<size_t>(k)] : -1;
}

// Cuts the cell on first use, along with its damaged twin, and keeps it until the next release.
int SheetCellAt(Sheet sheet, int x, int y, int w, int h) {
  if (sheet < 0 || sheet >= SHEET_COUNT) return -1;
  return Cut(sheet, x, y, w, h);
}

// A sheet without a damaged version, or one that is itself damaged, maps to itself; HasTwin relies
// on that.
Sheet DamagedSheet(Sheet sheet) {
  switch (sheet) {
    case SHEET_ENEMY_01: return SHEET_ENEMY_01_DAMAGED;
    case SHEET_ENEMY_02: return SHEET_ENEMY_02_DAMAGED;
    case SHEET_BOSS1: return SHEET_BOSS1_DAMAGED;
    case SHEET_BOSS2: return SHEET_BOSS2_DAMAGED;
    case SHEET_BOSS3: return SHEET_BOSS3_DAMAGED;
    case SHEET_BOSS4: return SHEET_BOSS4_DAMAGED;
    default: return sheet;
  }
}

int SoundHandle(SoundEffect effect) { return effect >= 0 && effect < SE_COUNT ? sounds[effect] : -1; }

void PlaySoundEffect(SoundEffect effect) {
  int handle = SoundHandle(effect);
  if (handle >= 0) platform::PlaySound(handle, platform::PLAY_BACK, true);
}

const char* SheetFile(Sheet sheet) { return sheet >= 0 && sheet < SHEET_COUNT ? kSheetFiles[sheet] : ""; }
// Gives the effect's own entry in the table, even for the two whose sound is shared.
const char* SoundFile(SoundEffect effect) { return effect >= 0 && effect < SE_COUNT ? kSoundFiles[effect] : ""; }
