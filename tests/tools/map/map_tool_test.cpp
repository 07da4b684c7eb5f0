// The map tool: compiling map sources (legends, layers, metadata, the
// mistakes it names), chip lists, stage lists, and dumping FMF files back
// into sources that rebuild byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "chip_list.h"
#include "fmf_dump.h"
#include "map_source.h"
#include "stage_list.h"

namespace {

using maptool::ChipList;
using maptool::MapSource;

// The chipset list used by the sources below lives in a temporary folder.
std::string ChipsetDir() {
  // The folder name is fixed, so every caller shares it and rewrites the same list on each call.
  std::string dir = ::testing::TempDir() + "kavun_map_tool_chips";
  // An ofstream creates files but no folders, so the folder has to be there first; -p makes a
  // repeated call succeed as well.
  std::system(("mkdir -p '" + dir + "'").c_str());
  // The stream is a temporary that closes at the end of this statement, so the list is completely
  // on disk before any caller reads it.
  std::ofstream(dir + "/tiny.chips") << "# tiny\n0 SPACE . air\n1 WALL # ground\n4 UP / slope\n9 HOLD H ladder\n"
                                        "200 DAMAGE_T ^ thorns\n201 SPACE none frame\n";
  return dir;
}

// Parses source text as if it were a file called test.map, the name the expected messages begin
// with. Each call also writes the tiny chipset list anew, so a source may name it without further
// setup.
bool Compile(const std::string& text, MapSource* map, std::string* error) {
  return map->Parse(text, "test.map", ".", ChipsetDir(), error);
}

// Cells are stored row by row: with a width of 4, column 2 of row 1 is element 1 * 4 + 2 = 6.
// Layers count from 0 as back, middle, terrain, front, objects. Nothing is range-checked, so
// assert that the compile succeeded before calling this.
int Value(const MapSource& map, int layer, int col, int row) {
  return map.fmf.planes[static_cast<size_t>(layer)][static_cast<size_t>(row) * map.fmf.width + static_cast<size_t>(col)];
}

TEST(MapSourceTest, CompilesLayersThroughTheirLegends) {
  MapSource map;
  std::string error;
  // The same characters get different values on purpose: 'x' is 7 in the common legend and 8 in
  // the terrain's, '#' is 1 in the chipset and 5 in the terrain's. Each lookup below thus shows
  // which table answered.
  ASSERT_TRUE(Compile(
      "chipset tiny\n"
      "bgm bgm\\stage01.txt\n"
      "exit 3 cave   # a comment\n"
      "jumper B\n"
      "back sky.png\n"
      "meta MOVE3=odd\n"
      "legend\n"
      "x 7\n"
      "end\n"
      "legend terrain\n"
      "x 8\n"
      "# 5\n"
      "end\n"
      "layer terrain\n"
      "./H^\n"
      "##x#\n"
      "end\n"
      "layer back\n"
      "x..#\n"
      "....\n"
      "end\n",
      &map, &error))
      << error;
  EXPECT_EQ(map.fmf.width, 4u);
  EXPECT_EQ(map.fmf.height, 2u);
  EXPECT_EQ(Value(map, 2, 0, 0), 0);
  EXPECT_EQ(Value(map, 2, 1, 0), 4);
  EXPECT_EQ(Value(map, 2, 2, 0), 9);
  EXPECT_EQ(Value(map, 2, 3, 0), 200);
  EXPECT_EQ(Value(map, 2, 0, 1), 5);  // the layer's own legend first
  EXPECT_EQ(Value(map, 2, 2, 1), 8);
  EXPECT_EQ(Value(map, 0, 0, 0), 7);  // then the common legend
  EXPECT_EQ(Value(map, 0, 3, 0), 1);  // then the chipset
  EXPECT_EQ(Value(map, 1, 3, 1), 0);  // layers without a grid are filled
  // The objects layer is filled with 255 rather than 0 when it has no grid.
  EXPECT_EQ(Value(map, 4, 3, 1), 255);
  // Entries keep the order of the source, with a newline between them and none after the last. The
  // exit keyword pads its number to MOVE03, while a meta line passes through as written, so MOVE3
  // stays a separate entry.
  EXPECT_EQ(map.MetadataText(), "CHIPSET=tiny\nBGM=bgm\\stage01.txt\nMOVE03=cave\nJUMPER=B\nBACK=sky.png\nMOVE3=odd");

  const std::string bytes = map.fmf.Bytes();
  // A header of 20 bytes, then five planes of 4 * 2 cells at one byte each: 60 bytes.
  ASSERT_EQ(bytes.size(), 20u + 4 * 2 * 5);
  EXPECT_EQ(bytes.substr(0, 4), "FMF_");
  // The size field counts the plane data alone, 4 * 2 * 5 = 40, without the header.
  EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 40);  // size
  EXPECT_EQ(static_cast<uint8_t>(bytes[16]), 32);
  EXPECT_EQ(static_cast<uint8_t>(bytes[18]), 5);
  EXPECT_EQ(static_cast<uint8_t>(bytes[19]), 8);
  // Header, two whole planes of 8 cells, then column 3: offset 39. The cast matters because a
  // plain char may be signed, and 200 would then read as -56.
  EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 2 * 8 + 3]), 200);  // terrain, row 0, column 3
}

TEST(MapSourceTest, ExitEntriesHaveTwoDigitsHoweverTheNumberIsWritten) {
  const struct {
    std::string line;
    std::string entry;
  } cases[] = {{"exit 3 cave\n", "MOVE03=cave"}, {"exit 07 cave\n", "MOVE07=cave"}, {"exit +1 cave\n", "MOVE01=cave"}};
  for (const auto& c : cases) {
    MapSource map;
    std::string error;
    // The size line is needed because a map with neither a grid nor a size is refused.
    ASSERT_TRUE(Compile(c.line + "size 1 1\n", &map, &error)) << error;
    EXPECT_EQ(map.MetadataText(), c.entry) << c.line;
  }
}

TEST(MapSourceTest, SixteenBitMapsSizesAndFills) {
  MapSource map;
  std::string error;
  // A fill names its layer by word or by number, and 300 and 65535 are accepted here because cells
  // have 16 bits.
  ASSERT_TRUE(Compile("bits 16\nlayers 3\nsize 3 2\nchip 16 24\nfill middle 300\nfill 2 65535\n", &map, &error)) << error;
  const std::string bytes = map.fmf.Bytes();
  EXPECT_EQ(bytes.size(), 20u + 3 * 2 * 3 * 2);
  EXPECT_EQ(static_cast<uint8_t>(bytes[16]), 16);
  EXPECT_EQ(static_cast<uint8_t>(bytes[17]), 24);
  EXPECT_EQ(static_cast<uint8_t>(bytes[18]), 3);
  EXPECT_EQ(static_cast<uint8_t>(bytes[19]), 16);
  // A plane takes 3 * 2 cells * 2 bytes = 12 bytes, so middle starts 12 bytes after the header and
  // terrain 24. 300 is 0x012C, stored as 0x2C and then 0x01.
  EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 12]), 300 & 0xFF);  // middle layer, little-endian
  EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 13]), 300 >> 8);
  EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 24]), 0xFF);
}

TEST(MapSourceTest, NamesTheLineOfEveryMistake) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"layer terrain\n..\n.\nend\n", "test.map:3: row of 1 columns, the map has 2"},
      {"legend\n. 0\nend\nlayer terrain\n.z\nend\n", "test.map:5: column 2: 'z' is not in the legend of layer terrain"},
      {"layer back\n..\nend\nlayer front\n..\n..\nend\n", "test.map:5: layer front has 2 rows, the map 1"},
      {"layer terrain\n..\n", "test.map:2: missing 'end'"},
      {"layer sky\n", "test.map:1: unknown layer 'sky'"},
      {"exit 8 far\n", "test.map:1: exit numbers are 1-7"},
      {"jumper C\n", "test.map:1: jumper is A or B"},
      {"bits 12\n", "test.map:1: bits is 8 or 16"},
      {"chipset nowhere\n", "nowhere.chips: cannot open"},
      {"wobble 3\n", "test.map:1: cannot read 'wobble 3'"},
      {"legend\nxx 3\nend\n", "test.map:2: expected a legend line 'C VALUE' or 'end'"},
      {"legend\nx 300\nend\nlayer terrain\nx\nend\n", "test.map:5: column 1: value 300 does not fit 8 bits"},
      {"size 1 1\nfill middle 300\n", "test.map:2: fill value 300 does not fit 8 bits"},
      {"layers 2\nlayer terrain\n.\nend\n", "test.map: layer terrain is drawn but the map has 2 layers"},
      {"# nothing\n", "test.map: no grid and no size: the map is empty"},
  };
  for (const auto& c : cases) {
    MapSource map;
    std::string error;
    EXPECT_FALSE(Compile(c.text, &map, &error)) << c.text;
    // The expected text may be just a part of the message, so wording around it can change without
    // breaking the case.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

TEST(ChipListTest, WritesTheGameTableAndTheLegend) {
  ChipList chips;
  std::string error;
  ASSERT_TRUE(chips.Read(ChipsetDir() + "/tiny.chips", &error)) << error;
  EXPECT_EQ(chips.legend.at('/'), 4);
  // Chip 201 has 'none' for its character, so it gets no legend entry; the 'f' that begins its
  // description must not be taken for one.
  EXPECT_EQ(chips.legend.count('f'), 0u);
  const std::string table = chips.TableText();
  std::istringstream lines(table);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    // Sixteen lines with 15 commas each make 256 entries, one for every value an 8-bit cell can
    // hold.
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 15) << line;
  }
  EXPECT_EQ(count, 16);
  // rfind with position 0 tests for a prefix. Values 2 and 3 are not in the list and come out as
  // SPACE.
  EXPECT_EQ(table.rfind("SPACE,WALL,SPACE,SPACE,UP,", 0), 0u);
  EXPECT_NE(table.find("DAMAGE_T"), std::string::npos);

  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {"256 WALL x\n", "x.chips:1: chip value must be 0-255"},
      {"1 GROUND x\n", "x.chips:1: unknown chip type 'GROUND'"},
      {"1 WALL x\n2 WALL x\n", "x.chips:2: character 'x' is used twice"},
      {"1 WALL\n", "x.chips:1: expected VALUE TYPE CHAR"},
      {"1 WALL xy\n", "x.chips:1: the character must be a single character or 'none'"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(chips.Parse(c.text, "x.chips", &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(StageListTest, WritesOneStageFilePerLine) {
  std::vector<maptool::StageEntry> stages;
  std::string error;
  // Blank lines, comment lines and a comment after an entry all leave no stage behind, so five
  // lines give two entries.
  ASSERT_TRUE(maptool::ParseStageList("# stages\n1 forest_a 300\n\n2 cave_a 240  # second\n", "s", &stages, &error))
      << error;
  ASSERT_EQ(stages.size(), 2u);
  // The stage number is not part of the file's text, which holds just the map name and the number
  // after it.
  EXPECT_EQ(stages[0].FileText(), "forest_a\n300\n");
  EXPECT_EQ(stages[1].stage, 2);
  // In turn: a missing number, stage 0, a negative number and a map name of 33 characters.
  for (const char* bad : {"1 forest\n", "0 forest 10\n", "1 forest -5\n", "1 abcdefghijklmnopqrstuvwxyz0123456 10\n"}) {
    stages.clear();
    EXPECT_FALSE(maptool::ParseStageList(bad, "s", &stages, &error)) << bad;
  }
}

TEST(FmfDumpTest, DumpsRebuildByteForByte) {
  MapSource map;
  std::string error;
  // '.' means 255 in the objects layer but 0 from the chipset elsewhere, so the dump has to keep
  // the two meanings apart to rebuild the same bytes.
  ASSERT_TRUE(Compile("chipset tiny\nexit 1 next\nlegend objects\n. 255\nS 112\nend\n"
                      "layer terrain\n./H\n##^\nend\nlayer objects\nS..\n...\nend\nlayer front\n#..\n.#.\nend\n",
                      &map, &error))
      << error;
  ChipList chips;
  ASSERT_TRUE(chips.Read(ChipsetDir() + "/tiny.chips", &error));
  const std::string metadata = map.MetadataText();
  maptool::DumpOptions options;
  // The options hold plain pointers, so chips and metadata must outlive the DumpFmf call.
  options.chips = &chips;
  options.metadata = &metadata;
  std::string text;
  ASSERT_TRUE(maptool::DumpFmf(map.fmf.Bytes(), options, &text, &error)) << error;
  EXPECT_NE(text.find("layer terrain\n./H\n##^\nend\n"), std::string::npos) << text;  // the chipset's characters
  // The dump writes metadata entries as meta lines, so the exit keyword comes back as its finished
  // MOVE01 entry.
  EXPECT_NE(text.find("meta MOVE01=next\n"), std::string::npos);

  MapSource again;
  ASSERT_TRUE(again.Parse(text, "dump", ".", ChipsetDir(), &error)) << error << "\n" << text;
  EXPECT_EQ(again.fmf.Bytes(), map.fmf.Bytes());
  EXPECT_EQ(again.MetadataText(), metadata);
}

TEST(FmfDumpTest, ShowsWhatADamagedFileLacks) {
  MapSource map;
  std::string error;
  ASSERT_TRUE(Compile("legend\n. 0\n# 1\nend\nlayer terrain\n.#\n#.\nend\n", &map, &error));
  std::string bytes = map.fmf.Bytes();
  std::string text;
  // Planes here are 4 bytes, so 9 bytes of data are back, middle and a single terrain cell. The
  // dump still succeeds and draws each absent cell as '?'.
  ASSERT_TRUE(maptool::DumpFmf(bytes.substr(0, 20 + 9), {}, &text, &error));
  EXPECT_NE(text.find("(truncated: only 9 present)"), std::string::npos) << text;
  // Two whole planes and one value of the terrain are there.
  EXPECT_NE(text.find("layer middle\n..\n..\nend"), std::string::npos) << text;
  EXPECT_NE(text.find("layer terrain\n.?\n??\nend"), std::string::npos) << text;
  // Too short a file and a wrong signature are refused outright, unlike missing plane data.
  EXPECT_FALSE(maptool::DumpFmf("FMF", {}, &text, &error));
  EXPECT_FALSE(maptool::DumpFmf("XMF_" + bytes.substr(4), {}, &text, &error));
}

// The maps of the game folder are built from content/maps by the tool.
TEST(BuiltMapsTest, TheDumpCommandPrintsStageOne) {
  const std::string out = ::testing::TempDir() + "kavun_map_dump.txt";
  const std::string command = std::string(KAVUN_MAP) + " dump " + KAVUN_GAME_DIR + "/map/stage1_1.fmf --chips " +
                              KAVUN_CONTENT_DIR + "/chipsets/forest.chips --markers " + KAVUN_CONTENT_DIR +
                              "/maps/markers.legend > " + out;
  // The shell passes on the tool's exit status, so 0 means the dump itself succeeded and the
  // output file can be read.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("meta CHIPSET=forest\n"), std::string::npos);
  // The terrain grid comes back exactly as it is written in the source.
  std::ifstream source(std::string(KAVUN_CONTENT_DIR) + "/maps/stage1_1.map");
  std::stringstream original;
  original << source.rdbuf();
  size_t start = original.str().find("layer terrain\n");
  ASSERT_NE(start, std::string::npos);
  // The second argument of substr is a length, hence the subtraction of start; the 4 takes in the
  // closing "end\n" so that the last row is compared whole.
  std::string grid = original.str().substr(start, original.str().find("end\n", start) + 4 - start);
  EXPECT_NE(text.str().find(grid), std::string::npos) << text.str();

  std::ifstream stage(std::string(KAVUN_GAME_DIR) + "/map/stage1.txt");
  std::string first;
  std::getline(stage, first);
  EXPECT_EQ(first, "stage1_1");
}


// The stage chipsets share the forest's characters for every piece of
// terrain, so a map author learns one alphabet, and the build puts each
// with its background into the game folder.
TEST(BuiltMapsTest, StageChipsetsShareTheForestsTerrainAlphabet) {
  std::string error;
  ChipList forest;
  ASSERT_TRUE(forest.Read(std::string(KAVUN_CONTENT_DIR) + "/chipsets/forest.chips", &error)) << error;
  // Forest is in the list too: its legend trivially matches itself, but its built files get
  // checked with the others.
  for (const std::string name : {"forest", "ruins", "ice", "castle"}) {
    ChipList chips;
    ASSERT_TRUE(chips.Read(std::string(KAVUN_CONTENT_DIR) + "/chipsets/" + name + ".chips", &error)) << error;
    for (const auto& [character, value] : forest.legend) {
      // Characters whose chip type is 0 need not be shared, except 'w', 'o' and '.', which every
      // chipset must have.
      if (forest.type[value] == 0 && character != 'w' && character != 'o' && character != '.') continue;
      // This has to stop the test, because at() on the next line throws for a character that is
      // not there.
      ASSERT_EQ(chips.legend.count(character), 1u) << name << " lacks " << character;
      // Types are compared, not chip values, so a chipset may keep the same piece of terrain at
      // another number.
      EXPECT_EQ(chips.type[chips.legend.at(character)], forest.type[value]) << name << " " << character;
    }
    // Opening a file for reading shows just that it exists and is readable; its contents are not
    // looked at.
    for (const std::string& file : {"img/" + name + ".png", "img/" + name + "_back.png", "chipset/" + name + ".csv",
                                   "chipset/" + name + ".lua"})
      EXPECT_TRUE(std::ifstream(std::string(KAVUN_GAME_DIR) + "/" + file).good()) << file;
  }
}

}  // namespace
