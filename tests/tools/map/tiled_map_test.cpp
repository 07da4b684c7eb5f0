// Maps in Tiled: every map of the game and every fixture room exported and
// imported again gives its FMF and metadata files byte for byte, by our
// reader and through the Tiled editor's own saves when it is installed; a
// hand-edited map's mistakes are named with their layer and cell.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "map_source.h"
#include "tiled_map.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string Read(const std::string& path) {
  std::string text;
  maptool::ReadText(path, &text);
  return text;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Scratch files live in the build folder, beside the game folder.
std::string Scratch(const std::string& name) {
  const std::string dir = fs::path(KAVUN_GAME_DIR).parent_path().string() + "/tiled-test-" + std::to_string(::getpid());
  fs::create_directories(dir);
  return dir + "/" + name;
}

// Runs a command; its exit status, with what it printed in *output.
int RunCommand(const std::string& command, std::string* output = nullptr) {
  const std::string log = Scratch("command.txt");
  const int status = std::system((command + " > '" + log + "' 2>&1").c_str());
  if (output) *output = Read(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool TiledInstalled() { return std::system("command -v tiled > /dev/null 2>&1") == 0; }

// A scratch folder laid out like a game folder's map/, beside the real one,
// so the exported maps find the chipset pictures as Tiled will.
class TiledRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = Scratch("maps");
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ + "/map");
    fs::create_directories(scratch_ + "/tmj");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(fs::path(scratch_).parent_path());
  }

  // Every map of the game folder (whatever content/maps holds) and every
  // fixture room of tests/data, compiled here: name -> FMF path.
  std::vector<std::string> AllMaps() {
    std::vector<std::string> maps;
    for (const auto& entry : fs::directory_iterator(std::string(KAVUN_GAME_DIR) + "/map"))
      if (entry.path().extension() == ".fmf") maps.push_back(entry.path().string());
    for (const auto& entry : fs::directory_iterator(KAVUN_TEST_DATA))
      if (entry.path().extension() == ".map") {
        maptool::MapSource source;
        std::string error;
        EXPECT_TRUE(source.Read(entry.path().string(), std::string(KAVUN_CONTENT_DIR) + "/chipsets", &error)) << error;
        const std::string base = scratch_ + "/map/fixture_" + entry.path().stem().string();
        Write(base + ".fmf", source.fmf.Bytes());
        Write(base + ".txt", source.MetadataText());
        maps.push_back(base + ".fmf");
      }
    EXPECT_GT(maps.size(), 20u);
    return maps;
  }

  static std::string Base(const std::string& fmf) { return fmf.substr(0, fmf.size() - 4); }
  std::string Tmj(const std::string& fmf) const { return scratch_ + "/tmj/" + fs::path(fmf).stem().string() + ".tmj"; }

  // Exports the map and checks that importing `tmj` gives both files back.
  void Export(const std::string& fmf) {
    std::string output;
    ASSERT_EQ(RunCommand(std::string(KAVUN_MAP) + " export-tiled '" + fmf + "' '" + Tmj(fmf) + "' --game '" + KAVUN_GAME_DIR + "'",
                  &output),
              0)
        << fmf << ": " << output;
  }
  void ExpectImportGivesBack(const std::string& fmf, const std::string& tmj) {
    const std::string back = scratch_ + "/back";
    std::string output;
    ASSERT_EQ(RunCommand(std::string(KAVUN_MAP) + " import-tiled '" + tmj + "' '" + back + ".fmf'", &output), 0)
        << tmj << ": " << output;
    EXPECT_TRUE(Read(back + ".fmf") == Read(fmf)) << fmf << " through " << tmj;
    EXPECT_EQ(Read(back + ".txt"), Read(Base(fmf) + ".txt")) << fmf << " through " << tmj;
  }

  std::string scratch_;
};

TEST_F(TiledRoundTrip, EveryMapComesBackByteForByte) {
  for (const std::string& fmf : AllMaps()) {
    Export(fmf);
    ExpectImportGivesBack(fmf, Tmj(fmf));
  }
}

// Tiled opens our .tmj, saves it as its XML format and that as JSON again
// (its command line, without a screen): our importer reads what it wrote.
TEST_F(TiledRoundTrip, ThroughTheTiledEditor) {
  if (!TiledInstalled()) GTEST_SKIP() << "tiled is not installed (scripts/install-deps.sh installs it)";
  // Tiled 1.8 picks its writer by the whole suffix: "x.tmx", "x_again.json".
  const std::string tiled = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + scratch_ + "' HOME='" + scratch_ + "' tiled";
  fs::permissions(scratch_, fs::perms::owner_all, fs::perm_options::replace);
  for (const std::string& fmf : AllMaps()) {
    Export(fmf);
    const std::string tmx = Base(Tmj(fmf)) + ".tmx", again = Base(Tmj(fmf)) + "_again.json";
    std::string output;
    ASSERT_EQ(RunCommand(tiled + " --export-map '" + Tmj(fmf) + "' '" + tmx + "'", &output), 0) << output;
    ASSERT_EQ(RunCommand(tiled + " --export-map '" + tmx + "' '" + again + "'", &output), 0) << output;
    ASSERT_NE(Read(tmx).find("<layer id=\"3\" name=\"terrain\""), std::string::npos) << tmx;
    ExpectImportGivesBack(fmf, again);
  }
}

// A small map source read over a chipset table of its own.
maptool::MapSource TinyMap(const std::string& chipList, const std::string& mapText) {
  const std::string chips = Scratch("chips");
  fs::create_directories(chips);
  Write(chips + "/tiny.chips", chipList);
  maptool::MapSource source;
  std::string error;
  EXPECT_TRUE(source.Parse(mapText, "tiny.map", ".", chips, &error)) << error;
  return source;
}

// A map as a modder might leave it: each mistake named with its layer and,
// for a bad cell, the cell (column, row from the top left, as Tiled counts).
TEST(TiledImportTest, HandEditedMistakesAreNamed) {
  const maptool::MapSource source =
      TinyMap("0 SPACE . air\n1 WALL # ground\n9 HOLD H ladder\n",
              "chipset tiny\nbgm bgm\\stage01.txt\nexit 2 next\nlegend objects\n. 255\nS 112\nend\n"
              "layer terrain\n..H.\n####\nend\nlayer objects\nS...\n....\nend\n");
  std::string error;
  maptool::TiledTilesets tilesets;
  tilesets.chipsetPicture = "tiny.png";
  tilesets.chipTypes[1] = "WALL";
  tilesets.markerPicture = "markers.png";
  tilesets.markerNames[112] = {'S', "entrance 0"};
  std::string text;
  ASSERT_TRUE(maptool::ExportTiled(source.fmf.Bytes(), source.MetadataText(), tilesets, &text, &error)) << error;
  // Layers in file order: back, middle, terrain, front, objects.
  const Json exported = Json::parse(text);

  const struct {
    const char* name;
    void (*edit)(Json&);
    const char* message;
  } cases[] = {
      {"as exported", [](Json&) {}, ""},
      {"renamed layer", [](Json& map) { map["layers"][2]["name"] = "terain"; },
       "tiny.tmj: layer 'terain' is not one of back, middle, terrain, front, objects"},
      {"a marker on the terrain", [](Json& map) { map["layers"][2]["data"][3] = 257 + 112; },
       "tiny.tmj: layer 'terrain', cell (3, 0): a tile of 'markers'; the drawn layers take chips of the chipset only"},
      {"a chip among the markers", [](Json& map) { map["layers"][4]["data"][6] = 2; },
       "tiny.tmj: layer 'objects', cell (2, 1): a tile of 'tiny'; the objects layer takes markers only"},
      {"a mirrored tile", [](Json& map) { map["layers"][2]["data"][5] = 0x80000002u; },
       "tiny.tmj: layer 'terrain', cell (1, 1): a flipped or rotated tile"},
      {"a layer cut short", [](Json& map) { map["layers"][1]["data"].erase(0); },
       "tiny.tmj: layer 'middle': 7 cells of data, the map has 8"},
      {"a layer taken out", [](Json& map) { map["layers"].erase(1); },
       "tiny.tmj: layer 'terrain' is there but layer 'middle' is missing"},
      {"a layer given twice", [](Json& map) { map["layers"][3]["name"] = "terrain"; },
       "tiny.tmj: layer 'terrain' is there twice"},
      {"a property the game does not read",
       [](Json& map) { map["properties"].push_back({{"name", "music"}, {"type", "string"}, {"value", "x"}}); },
       "tiny.tmj: map property \"music\" is not one the game reads"},
      {"a value with a space", [](Json& map) { map["properties"][2]["value"] = "bgm\\stage 01.txt"; },
       "tiny.tmj: map property \"bgm\" holds white space"},
      {"an infinite map", [](Json& map) { map["infinite"] = true; }, "tiny.tmj: an infinite map"},
      {"a field of another type", [](Json& map) { map["layers"][0]["type"] = 7; },
       "tiny.tmj: not a map as Tiled writes it"},
      {"compressed data",
       [](Json& map) {
         map["layers"][0]["data"] = "eJxjYGBgAAAABAAB";
         map["layers"][0]["encoding"] = "base64";
         map["layers"][0]["compression"] = "zlib";
       },
       "tiny.tmj: layer 'back': its data is compressed (zlib)"},
  };
  for (const auto& c : cases) {
    Json map = exported;
    c.edit(map);
    std::string fmf, metadata;
    const bool read = maptool::ImportTiled(map.dump(), "tiny.tmj", ".", &fmf, &metadata, &error);
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(read) << c.name << ": " << error;
      EXPECT_EQ(fmf, source.fmf.Bytes()) << c.name;
      EXPECT_EQ(metadata, source.MetadataText()) << c.name;
      continue;
    }
    EXPECT_FALSE(read) << c.name;
    EXPECT_EQ(error.compare(0, std::string(c.message).size(), c.message), 0) << c.name << ": " << error;
  }
}

// What Tiled shows of the map: the layers by role, the chip types on the
// chipset's tiles, the markers by name, the metadata as properties in its
// order; a property added in Tiled comes out in the game's order.
TEST(TiledExportTest, TheMapAsTiledShowsIt) {
  const maptool::MapSource source =
      TinyMap("0 SPACE . air\n1 WALL # ground\n", "chipset tiny\nexit 3 cave\nback sky.png\nlayer terrain\n.#\nend\n");
  std::string error;
  maptool::TiledTilesets tilesets;
  tilesets.chipsetPicture = "../img/tiny.png";
  tilesets.chipTypes[1] = "WALL";
  tilesets.markerPicture = "../tiled/markers.png";
  tilesets.markerNames[135] = {'P', "pit"};
  std::string text;
  ASSERT_TRUE(maptool::ExportTiled(source.fmf.Bytes(), source.MetadataText(), tilesets, &text, &error)) << error;
  Json map = Json::parse(text);
  std::vector<std::string> names;
  for (const Json& layer : map["layers"]) names.push_back(layer["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"back", "middle", "terrain", "front", "objects"}));
  EXPECT_EQ(map["layers"][2]["data"], Json::parse("[0, 2]"));  // open air is an empty cell
  EXPECT_EQ(map["tilesets"][0]["name"], "tiny");
  EXPECT_EQ(map["tilesets"][0]["image"], "../img/tiny.png");
  EXPECT_EQ(map["tilesets"][0]["tiles"][0]["properties"][0]["value"], "WALL");
  EXPECT_EQ(map["tilesets"][1]["name"], "markers");
  EXPECT_EQ(map["tilesets"][1]["tiles"][0]["id"], 135);
  EXPECT_EQ(map["tilesets"][1]["tiles"][0]["properties"][1]["value"], "pit");
  std::map<std::string, Json> properties;
  for (const Json& property : map["properties"]) properties[property["name"]] = property["value"];
  EXPECT_EQ(properties["chipset"], "tiny");
  EXPECT_EQ(properties["exit 3"], "cave");
  EXPECT_EQ(properties["back"], "sky.png");
  EXPECT_EQ(properties["metadata order"], "chipset, exit 3, back");
  EXPECT_EQ(properties["bits"], 8);

  // What Tiled cannot hold is refused before anything is written.
  EXPECT_FALSE(maptool::ExportTiled(source.fmf.Bytes(), "CHIPSET=tiny\nBACK=\xff.png", tilesets, &text, &error));
  EXPECT_EQ(error, "its metadata is not UTF-8 text, which Tiled maps hold");
  EXPECT_FALSE(maptool::ExportTiled(source.fmf.Bytes(), "CHIPSET=tiny\nMOVE3=odd", tilesets, &text, &error));
  EXPECT_EQ(error, "the metadata entry 'MOVE3=odd' is none of CHIPSET=, BGM=, BACK=, JUMPER=, MOVE01= ... MOVE07=");

  map["properties"].push_back({{"name", "bgm"}, {"type", "string"}, {"value", "bgm\\stage01.txt"}});
  std::string fmf, metadata;
  ASSERT_TRUE(maptool::ImportTiled(map.dump(), "tiny.tmj", ".", &fmf, &metadata, &error)) << error;
  EXPECT_EQ(metadata, "CHIPSET=tiny\nMOVE03=cave\nBACK=sky.png\nBGM=bgm\\stage01.txt");
}

// The command line names the file and layer too, and writes nothing.
TEST(TiledImportTest, TheCommandRefusesABadLayerName) {
  const std::string dir = Scratch("bad");
  fs::create_directories(dir);
  Write(dir + "/bad.tmj",
        R"({"width":1,"height":1,"tilewidth":32,"tileheight":32,"tilesets":[],
            "layers":[{"type":"tilelayer","name":"Tile Layer 1","width":1,"height":1,"data":[0]}]})");
  std::string output;
  EXPECT_EQ(RunCommand(std::string(KAVUN_MAP) + " import-tiled '" + dir + "/bad.tmj' '" + dir + "/bad.fmf'", &output), 1);
  EXPECT_NE(output.find("bad.tmj: layer 'Tile Layer 1' is not one of back, middle, terrain, front, objects"),
            std::string::npos)
      << output;
  EXPECT_FALSE(fs::exists(dir + "/bad.fmf"));
}

}  // namespace
