// The asset catalogue: a missing glyph sheet stops the load, cells of enemy
// sheets come with their damaged twins, missing sheets give -1 everywhere,
// and a reload hands out fresh handles without leaking the old ones.
#include "shell/assets.h"

#include <gtest/gtest.h>

#include "platform/platform_state.h"
#include "shell/catalogue_fixture.h"

namespace {

using AssetsTest = CatalogueFixture;

// Grey pictures and silent sounds are written into the fixture's folder, LoadCatalogue reads them,
// and the handles it gives out are looked up by id and tried on the platform. A lookup that finds
// nothing gives -1, so 0 or more means present. Width and Height start from -1 and keep it when
// the platform does not know the handle, which is how released images are recognised. The three
// glyph sheets must be there before a load can succeed, so they are written first, by WriteFonts
// or one by one.
int Width(int image) {
  int w = -1, h = -1;
  platform::GetImageSize(image, &w, &h);
  return w;
}
int Height(int image) {
  int w = -1, h = -1;
  platform::GetImageSize(image, &w, &h);
  return h;
}

TEST_F(AssetsTest, AMissingGlyphSheetStopsTheLoadBeforeFiguresAndSounds) {
  WriteSolid(SheetFile(SHEET_TITLE), 640, 480);
  WriteSolid(SheetFile(SHEET_CHAR_08), 128, 64);
  WriteSolid(SheetFile(SHEET_CHAR_24), 384, 384);
  WriteSolid(SheetFile(SHEET_ENEMY_01), 192, 192);
  WriteSound(SoundFile(SE_CURSOR));
  // SHEET_CHAR_16 is the one glyph sheet not written. What was loaded before the failure stays
  // usable, while the larger glyphs, the enemy sheet and the sound give -1 although their files
  // exist.
  EXPECT_EQ(LoadCatalogue(), -1);
  EXPECT_GE(SheetImage(SHEET_TITLE), 0);
  EXPECT_GE(SheetCell(SHEET_CHAR_08, 33), 0);
  EXPECT_EQ(SheetCell(SHEET_CHAR_24, 33), -1);
  EXPECT_EQ(SheetImage(SHEET_ENEMY_01), -1);
  EXPECT_EQ(SoundHandle(SE_CURSOR), -1);

  // Adding the absent sheet is enough: a load may follow a failed one without a release in
  // between.
  WriteSolid(SheetFile(SHEET_CHAR_16), 256, 128);
  EXPECT_EQ(LoadCatalogue(), 0);
  // A 384 x 384 sheet has room for 16 x 16 = 256 cells of 24 pixels, but index 254 is the last
  // that gives one.
  EXPECT_GE(SheetCell(SHEET_CHAR_24, 254), 0);
  EXPECT_EQ(SheetCell(SHEET_CHAR_24, 255), -1);
  EXPECT_GE(SheetImage(SHEET_ENEMY_01), 0);
  EXPECT_GE(SoundHandle(SE_CURSOR), 0);
  EXPECT_EQ(SoundHandle(SE_CONFIRM), -1);  // missing files are simply absent
}

TEST_F(AssetsTest, CellsAreCutAsListedAndEnemyCellsComeWithTheirDamagedTwins) {
  WriteFonts();
  WriteSolid(SheetFile(SHEET_TITLE_MENU), 256, 160);
  WriteSolid(SheetFile(SHEET_PLAYER), 192, 416);
  WriteSolid(SheetFile(SHEET_ENEMY_01), 192, 192);
  WriteSolid(SheetFile(SHEET_ENEMY_01_DAMAGED), 192, 192);
  WriteSolid(SheetFile(SHEET_BOSS3), 768, 480);
  ASSERT_EQ(LoadCatalogue(), 0);

  // Four rows of 40 pixels fill the height of 160, so index 3 is the last cell.
  EXPECT_EQ(Width(SheetCell(SHEET_TITLE_MENU, 3)), 256);
  EXPECT_EQ(Height(SheetCell(SHEET_TITLE_MENU, 3)), 40);
  EXPECT_EQ(SheetCell(SHEET_TITLE_MENU, 4), -1);
  EXPECT_EQ(Width(SheetCell(SHEET_PLAYER, 21)), 64);  // the one wide frame
  EXPECT_EQ(Height(SheetCell(SHEET_PLAYER, 21)), 32);
  EXPECT_EQ(Height(SheetCell(SHEET_PLAYER, 25)), 64);
  EXPECT_EQ(SheetCell(SHEET_PLAYER, 26), -1);
  EXPECT_GE(SheetCell(SHEET_BOSS3, 10), 0);
  EXPECT_GE(SheetCell(SHEET_BOSS3, 5, 1), 0);
  EXPECT_EQ(SheetCell(SHEET_BOSS3, 11), -1);

  EXPECT_EQ(DamagedSheet(SHEET_ENEMY_01), SHEET_ENEMY_01_DAMAGED);
  // A sheet without a damaged twin maps to itself, so the result can be used without a test.
  EXPECT_EQ(DamagedSheet(SHEET_ITEM), SHEET_ITEM);
  // The second rectangle is neither square nor aligned to 32 pixels; it must be cut from both
  // sheets just as the first is.
  for (auto r : {std::array<int, 4>{32, 64, 32, 32}, std::array<int, 4>{8, 8, 48, 16}}) {
    int normal = SheetCellAt(SHEET_ENEMY_01, r[0], r[1], r[2], r[3]);
    int damaged = SheetCellAt(SHEET_ENEMY_01_DAMAGED, r[0], r[1], r[2], r[3]);
    EXPECT_GE(normal, 0);
    EXPECT_GE(damaged, 0);
    EXPECT_NE(normal, damaged);
    EXPECT_EQ(SheetCellAt(SHEET_ENEMY_01, r[0], r[1], r[2], r[3]), normal);  // asked again: the same cell
    EXPECT_EQ(platform::DrawImage(0, 0, damaged, true), 0);
  }
  // The cell would end at 180 + 32 = 212, past the sheet's width of 192.
  EXPECT_EQ(SheetCellAt(SHEET_ENEMY_01, 180, 0, 32, 32), -1);  // not inside the sheet
  EXPECT_EQ(SheetCellAt(SHEET_BOSS2, 0, 0, 96, 128), -1);      // the sheet is missing
  EXPECT_EQ(SheetCell(SHEET_BOSS1, 0), -1);
}

TEST_F(AssetsTest, AReloadGivesFreshHandlesAndReleasesTheOldOnes) {
  WriteFonts();
  WriteSolid(SheetFile(SHEET_ENEMY_01), 192, 192);
  WriteSolid(SheetFile(SHEET_ITEM), 256, 352);
  WriteSound(SoundFile(SE_CONFIRM));
  WriteSound("snd\\byoro06.wav");
  ASSERT_EQ(LoadCatalogue(), 0);
  // Counted before the lookups and the shared sheet below, so the number covers just what the load
  // itself created.
  int images = platform::ImageCountForTests();
  int oldSheet = SheetImage(SHEET_ENEMY_01), oldHeart = SheetCellAt(SHEET_ITEM, 0, 256, 24, 24);
  int oldSound = SoundHandle(SE_CONFIRM);
  // The scripts keep a sheet of their own and may cut cells from it later.
  int scriptSheet = ShareSheet(SHEET_ENEMY_01);
  EXPECT_EQ(Width(scriptSheet), 192);
  EXPECT_EQ(ShareSheet(SHEET_BOSS1), -1);
  EXPECT_EQ(SoundHandle(SE_WARP_2), SoundHandle(SE_WARP));

  ASSERT_EQ(LoadCatalogue(), 0);
  // An image left over from the first load would push the count above this.
  EXPECT_EQ(platform::ImageCountForTests(), images + 1);  // the script's sheet and nothing more
  EXPECT_NE(SheetImage(SHEET_ENEMY_01), oldSheet);
  EXPECT_EQ(Width(oldSheet), -1);
  EXPECT_EQ(Width(oldHeart), -1);
  EXPECT_EQ(Width(SheetCellAt(SHEET_ITEM, 0, 256, 24, 24)), 24);
  // -1 means the handle is no longer known, whereas 0 below means a loaded sound that is silent.
  EXPECT_EQ(platform::IsSoundPlaying(oldSound), -1);
  EXPECT_EQ(platform::IsSoundPlaying(SoundHandle(SE_CONFIRM)), 0);
  EXPECT_EQ(platform::DrawImage(0, 0, scriptSheet, true), 0);
  // Cutting a new cell, not only drawing, shows that the shared sheet outlives the catalogue's own
  // copy.
  EXPECT_GE(platform::DeriveImage(scriptSheet, 32, 32, 32, 32), 0);
  EXPECT_EQ(SoundHandle(SE_WARP_2), SoundHandle(SE_WARP));
}

}  // namespace
