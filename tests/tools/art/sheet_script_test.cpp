// Sheet source commands whose results are easy to get subtly wrong.
#include "sheet_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "palette.h"

namespace {

namespace fs = std::filesystem;

// Runs SOURCE as a sheet with the game's palette; the picture or a failure.
art::Image RunSheet(const std::string& name, const std::string& source) {
  art::Palette palette;
  std::string error;
  EXPECT_TRUE(palette.Load(std::string(KAVUN_ART_SOURCES) + "/palette.txt", &error)) << error;
  fs::create_directories(KAVUN_ART_SCRATCH);
  const std::string path = std::string(KAVUN_ART_SCRATCH) + "/" + name + ".art";
  std::ofstream(path) << source;
  art::SheetScript script(palette);
  EXPECT_TRUE(script.Run(path, &error)) << error;
  return script.Result();
}

// Texture dots land only on the group's own shape, so its outline stays
// where the shape put it; scatter with the same numbers spills everywhere.
TEST(Speckle, PaintsOnlyOverTheLayersOwnPixels) {
  struct Case {
    const char* command;
    bool staysInside;
  };
  for (const Case& c : {Case{"speckle", true}, Case{"scatter", false}}) {
    SCOPED_TRACE(c.command);
    const art::Image sheet = RunSheet(c.command, std::string("size 32 32\ngroup\nrect ink 8 8 10 10\n") + c.command +
                                                     " red 0 0 32 32 600 5\nendgroup\n");
    int inside = 0, outside = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        if (sheet.At(x, y).a == 0 || sheet.At(x, y).g != 0x41) continue;  // red is #d9413b
        (x >= 8 && x < 18 && y >= 8 && y < 18 ? inside : outside) += 1;
      }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside == 0, c.staysInside) << outside << " red pixels outside the square";
  }
}

}  // namespace
