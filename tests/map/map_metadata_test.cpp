// Metadata files, stage files and travelling through exits: every entry of
// the metadata table with the exact boxes it shows, whole files with their
// edge cases, and what a failed load leaves behind.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "map_sandbox.h"
#include "silent_wav.h"
#include "shell/game_state.h"

namespace {

// Boxes are compared whole, caption and text, so these strings must match the game's byte for
// byte. The caption for an unknown entry says const std::string&, while the one for a bad JUMPER
// value, spelled out in the table below, has no const.
const char* const UNKNOWN_CAPTION = "Map::ReadMetaData(const std::string& str)";
const char* const STREAM_CAPTION = "Map::ReadMetaData(std::ifstream&)";
const char* const STREAM_TEXT = "マップメタデータ読み込み時にエラーが発生しました。\nメタデータの読み込みを中断します。";
const char* const META_FAILED = "メタデータの読み込みに失敗しました。\nマップの読み込みを中断します。";
const char* const FMF_FAILED = "FMFの読み込みに失敗しました。\nマップの読み込みを中断します。";

// A rejected entry in a file shows two boxes in this order: the entry reader names the string,
// then the stream reader gives up. Calling ReadMetaData with a string directly shows just the
// first, and OpenMap adds a third of its own.
Boxes RejectedEntry(const std::string& entry) {
  return {{UNKNOWN_CAPTION, "不明な文字列 " + entry + " が読み込まれました。"}, {STREAM_CAPTION, STREAM_TEXT}};
}

class MapMetadataTest : public MapSandbox {};

TEST_F(MapMetadataTest, EntriesGiveTheirCodesEffectsAndBoxes) {
  const struct {
    std::string entry;
    // The code tells which key was recognised, not whether its value was usable: JUMPER=C shows a
    // box and still answers 16, MOVE08 changes no exit and still answers 2. An unrecognised entry
    // answers -1.
    int code;
    // Exits are numbered from 1 in the file and from 0 in the array, so MOVE03 changes index 2.
    // Numbers 0 and 8 fall outside the seven exits and change nothing.
    int exit;  // exit index expected to change (0-6), or -1
    std::string exitName;
    Boxes boxes;
  } cases[] = {
      {"MOVE03=forest", 2, 2, "forest", {}},
      {"MOVE3=forest", 2, 2, "orest", {}},  // "3=" reads 3; the seventh character is skipped
      {"MOVE07=end", 2, 6, "end", {}},
      {"MOVE01=", 2, 0, "", {}},
      {"MOVE1", 2, 0, "", {}},
      {"MOVE08=far", 2, -1, "", {}},
      {"MOVE00=none", 2, -1, "", {}},
      {"MOVE", 2, -1, "", {}},
      {"JUMPER=A", 16, -1, "", {}},
      {"JUMPER=B", 16, -1, "", {}},
      {"JUMPER=C", 16, -1, "", {{"Map::ReadMetaData(std::string&)", "JUMPERの値が不正な値です。デフォルトの値を使用します。"}}},
      {"JUMPER=", 16, -1, "", {{"Map::ReadMetaData(std::string&)", "JUMPERの値が不正な値です。デフォルトの値を使用します。"}}},
      {"", -1, -1, "", {{UNKNOWN_CAPTION, "不明な文字列  が読み込まれました。"}}},
      {"chipset=forest", -1, -1, "", {{UNKNOWN_CAPTION, "不明な文字列 chipset=forest が読み込まれました。"}}},
      {"CHIPSET", -1, -1, "", {{UNKNOWN_CAPTION, "不明な文字列 CHIPSET が読み込まれました。"}}},
      {"BGM", -1, -1, "", {{UNKNOWN_CAPTION, "不明な文字列 BGM が読み込まれました。"}}},
  };
  for (const auto& c : cases) {
    Map& map = NewMap();
    // The filler tells an exit that was emptied from one that was left alone: MOVE01= must turn
    // "old" into "", while MOVE08=far must leave every "old" in place.
    map.exits.fill("old");
    EXPECT_EQ(map.ReadMetaData(c.entry), c.code) << c.entry;
    for (int i = 0; i < EXIT_COUNT; ++i)
      EXPECT_EQ(map.exits[static_cast<size_t>(i)], i == c.exit ? c.exitName : "old") << c.entry << " exit " << i;
    // Taking the boxes also empties the list, so each case sees its own boxes and not those of the
    // case before.
    EXPECT_EQ(TakeBoxes(), c.boxes) << c.entry;
    map.Kill();
  }
}

TEST_F(MapMetadataTest, BackgroundEntriesReplaceTheirPicture) {
  // The sandbox's img folder starts empty, so a real picture is borrowed from the built game
  // folder under a new name.
  std::filesystem::copy_file(std::string(KAVUN_GAME_DIR) + "/img/forest_back.png", "img/sky.png");
  Map& first = NewMap();
  EXPECT_EQ(first.ReadMetaData("BACK=sky.png"), 8);
  EXPECT_TRUE(first.backLoaded);
  // backgroundImage is shared state that outlives the map, so its handle is kept here to ask later
  // whether that very picture still exists. GetImageSize answers 0 for a live handle.
  const int old = backgroundImage;
  int w = 0, h = 0;
  ASSERT_EQ(platform::GetImageSize(old, &w, &h), 0);
  first.Kill();
  // The next map's background lets go of the last one, even though this
  // map has not loaded one yet.
  Map& second = NewMap();
  EXPECT_FALSE(second.backLoaded);
  EXPECT_EQ(second.ReadMetaData("BACK=sky.png"), 8);
  // The same file name is loaded afresh instead of the old handle being reused. The old handle no
  // longer answers, so pictures do not pile up from map to map.
  EXPECT_NE(platform::GetImageSize(old, &w, &h), 0);
  EXPECT_EQ(second.ReadMetaData("BACK=none.png"), 8);
  EXPECT_EQ(backgroundImage, -1);  // a missing picture fails quietly
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(MapMetadataTest, WholeFilesStopAtTheFirstRejectedEntry) {
  const struct {
    const char* what;
    std::string text;
    // OpenMetaData answers true for failure. Entries read before the rejected one stay in force,
    // which is why exit1 is "a" even in the failing cases, while MOVE02 after HELLO is not reached
    // and exit2 stays empty.
    bool failed;
    std::string exit1, exit2;
    Boxes boxes;
  } cases[] = {
      {"entries without a final line break", "MOVE01=a\nMOVE02=b", false, "a", "b", {}},
      {"spaces and tabs separate entries", "MOVE01=a \t MOVE02=b", false, "a", "b", {}},
      {"a final line break is one more, empty entry", "MOVE01=a\nMOVE02=b\n", true, "a", "b", RejectedEntry("")},
      {"trailing spaces too", "MOVE01=a  ", true, "a", "", RejectedEntry("")},
      {"an empty file", "", true, "", "", RejectedEntry("")},
      {"an unknown entry stops the reading", "MOVE01=a\nHELLO\nMOVE02=b", true, "a", "", RejectedEntry("HELLO")},
  };
  for (const auto& c : cases) {
    // The name is passed without folder or extension: "meta" opens map/meta.txt.
    WriteFile("map/meta.txt", c.text);
    Map& map = NewMap();
    EXPECT_EQ(map.OpenMetaData("meta"), c.failed) << c.what;
    EXPECT_EQ(map.exits[0], c.exit1) << c.what;
    EXPECT_EQ(map.exits[1], c.exit2) << c.what;
    EXPECT_EQ(TakeBoxes(), c.boxes) << c.what;
    map.Kill();
  }
}

TEST_F(MapMetadataTest, AMissingFileAsksToRetryUntilCancelled) {
  Map& map = NewMap();
  EXPECT_TRUE(map.OpenMetaData("nowhere"));
  // A single box shows that the question was put once: the headless platform's answer ends the
  // retrying, and the call then reports failure.
  EXPECT_EQ(TakeBoxes(), (Boxes{{"Map::OpenMetaData", "nowhere.txt 致命的ではないエラーが発生しました。"}}));
}

TEST_F(MapMetadataTest, OpeningAMapReportsWhichFileFailed) {
  // The JUMPER line gives the metadata file an entry to hold, since an empty file is rejected.
  // WriteMap writes both the .fmf and the .txt.
  WriteMap("plain", "size 2 2\nmeta JUMPER=A\n");
  WriteMap("badmeta", "size 2 2\nmeta JUMPER=A\n");
  // This replaces the .txt that WriteMap has just made, so it must come second. The final line
  // break adds an empty entry, so the chips load and the metadata fails.
  WriteFile("map/badmeta.txt", "JUMPER=A\n");
  Map& map = NewMap();

  // OpenMap, like OpenMetaData, answers false when all went well.
  EXPECT_FALSE(map.OpenMap("plain"));
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(map.name, "plain");
  EXPECT_EQ(map.data->GetValue(2, 1, 1), 0);

  EXPECT_TRUE(map.OpenMap("missing"));
  EXPECT_EQ(TakeBoxes(), (Boxes{{"Map::OpenFmf", "missing.fmfが読み込めませんでした。"}, {"Map::Open", FMF_FAILED}}));
  // The failed read has let go of the old chips: the whole map is wall.
  EXPECT_EQ(map.data->GetValue(2, 1, 1), -1);
  EXPECT_EQ(map.ChipTypeAt(1, 1), WALL);

  EXPECT_TRUE(map.OpenMap("badmeta"));
  Boxes expected = RejectedEntry("");
  expected.push_back({"Map::Open", META_FAILED});
  EXPECT_EQ(TakeBoxes(), expected);
}

TEST_F(MapMetadataTest, ExitsIntoTheSameMapOnlyRereadTheChips) {
  // Exit 1 leads back to this same map and exit 2 to another. In the object layer the row ".E"
  // puts 255 in column 0 and the marker 0 in column 1, the cell changed below.
  WriteMap("room", "exit 1 room\nexit 2 hall\nlegend objects\n. 255\nE 0\nend\nlayer objects\n.E\nend\n");
  WriteMap("hall", "size 3 1\nexit 1 room\n");
  Map& map = NewMap();
  ASSERT_FALSE(map.OpenMap("room"));
  map.data->SetValue(4, 1, 0, 255);  // an enemy marker taken off the map
  // Records left from the earlier load. They refer to chips that are about to be replaced, so the
  // reread has to drop them along with the old chips.
  map.spawned.push_back({1, 0, 0});
  map.jumpers.push_back({0, 0, 3});
  map.exits[2] = "ignored";  // proves the metadata is not read again

  // Open takes the index into exits, not the number in the file, and answers 1 when the exit leads
  // to the map already open. The marker going from 255 back to 0 shows that the chips were read
  // again.
  EXPECT_EQ(map.Open(0), 1);
  EXPECT_EQ(map.data->GetValue(4, 1, 0), 0);
  EXPECT_TRUE(map.spawned.empty());
  EXPECT_TRUE(map.jumpers.empty());
  EXPECT_EQ(map.exits[2], "ignored");

  EXPECT_EQ(map.Open(1), 0);
  EXPECT_EQ(map.name, "hall");
  EXPECT_EQ(map.data->GetWidth(), 3);
  map.exits[3] = "gone";
  EXPECT_EQ(map.Open(3), 0);  // a failed load still answers 0
  // Indexes outside 0 to 6 answer 0 without a box. The count of two below depends on that.
  EXPECT_EQ(map.Open(-1), 0);
  EXPECT_EQ(map.Open(7), 0);
  EXPECT_TRUE(TakeBoxes().size() == 2);  // the two boxes of "gone" only
}

TEST_F(MapMetadataTest, TheSameMusicOnTheNextMapKeepsPlaying) {
  WriteFile("tune.wav", SilentWav(44100, 1));  // a second, mono
  WriteFile("tune.txt", "filename=tune.wav\nplaytype=DX_PLAYTYPE_LOOP\n");
  Map& map = NewMap();
  // Throws away sounds started earlier, so that the counts below belong to the BGM entries alone.
  platform::TakeStartedSounds();
  EXPECT_EQ(map.ReadMetaData("BGM=tune.txt"), 4);
  EXPECT_EQ(map.bgmName, "tune.txt");
  EXPECT_TRUE(stageMusic.IsPlaying());
  EXPECT_EQ(platform::TakeStartedSounds().size(), 1u);

  EXPECT_EQ(map.ReadMetaData("BGM=tune.txt"), 4);
  EXPECT_TRUE(platform::TakeStartedSounds().empty());  // no restart

  // The name still matches after a stop, yet the entry starts the music again: a restart is
  // skipped when the same tune is playing, not merely when it was the last one named.
  stageMusic.Stop();
  EXPECT_EQ(map.ReadMetaData("BGM=tune.txt"), 4);
  EXPECT_TRUE(stageMusic.IsPlaying());
  EXPECT_EQ(platform::TakeStartedSounds().size(), 1u);
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(MapMetadataTest, StageFilesNameTheFirstMapAndTheTimeLimit) {
  WriteMap("first", "size 2 2\nmeta JUMPER=A\n");
  const std::string longName = "abcdefghijklmnopqrstuvwxyz01234";  // 31 characters
  WriteMap(longName, "size 2 2\nmeta JUMPER=A\n");
  const struct {
    const char* what;
    std::string text;
    std::string map;
    // Limits are in frames, 60 to the second, so 120 in the file becomes 7200. The largest is
    // (35791394 - 1) * 60 = 2147483580, which leaves room for the 60 frames added to timeLeft:
    // 2147483640 still fits below INT_MAX, 2147483647.
    int limit;
    size_t boxes;
  } cases[] = {
      {"a plain stage", "first\n120\n", "first", 120 * 60, 0},
      {"no line break at the end", "first\n90", "first", 90 * 60, 0},
      {"an unreadable limit", "first\nsoon\n", "first", 0, 0},
      {"a first line over 31 characters", longName + "XYZ\n120\n", longName, 0, 0},
      {"a map that does not load keeps the limit", "nothing\n30\n", "nothing", 30 * 60, 2},
      {"a limit too large for the frame count", "first\n99999999999\n", "first", (INT_MAX / 60 - 1) * 60, 0},
      // A negative limit would leave the clock blank: it is no limit, as 0.
      {"a negative limit counts as no limit", "first\n-30\n", "first", 0, 0},
      {"a hugely negative limit", "first\n-99999999999\n", "first", 0, 0},
  };
  for (const auto& c : cases) {
    WriteFile("map/stage5.txt", c.text);
    Map& map = NewMap();
    // No case expects -7, so a value that OpenStage failed to set would show up.
    timeLimit = timeLeft = -7;
    // OpenStage answers false even for the map "nothing", which does not load: true is kept for a
    // stage file that cannot be opened. The failed map shows in its two boxes instead.
    EXPECT_FALSE(OpenStage("map\\stage5.txt", map)) << c.what;
    EXPECT_EQ(map.name, c.map) << c.what;
    EXPECT_EQ(timeLimit, c.limit) << c.what;
    EXPECT_EQ(timeLeft, c.limit + 60) << c.what;
    EXPECT_EQ(TakeBoxes().size(), c.boxes) << c.what;
    map.Kill();
  }
  Map& map = NewMap();
  EXPECT_TRUE(OpenStage("map\\stage9.txt", map));
  EXPECT_EQ(TakeBoxes(), (Boxes{{"OpenStage", "map\\stage9.txtは開けませんでした。"}}));
}

// Every map a stage reaches through its exits names the music and pictures
// it may load.
TEST_F(MapMetadataTest, AStagesFilesAreFoundThroughItsMapsExits) {
  // The exits form loops: woods leads to cave and to itself, cave back to woods and on to lake.
  // The listing must visit a map once to come to an end, and lake's exit points to a map that does
  // not exist.
  WriteFile("map/woods.txt", "CHIPSET=forest\nBGM=bgm\\woods.txt\nBACK=woods.png\nMOVE01=cave\nMOVE02=woods");
  WriteFile("map/cave.txt", "CHIPSET=rock\nBGM=bgm\\cave.txt\nMOVE01=woods\nMOVE02=lake");
  WriteFile("map/lake.txt", "CHIPSET=forest\nBGM=bgm\\woods.txt\nBACK=lake.png\nMOVE01=nowhere");
  WriteFile("map/quiet.txt", "JUMPER=A");
  using Files = std::vector<std::string>;
  const struct {
    const char* what;
    std::string stage;
    // The lists are compared in order: files appear as their maps are reached, each named once.
    // From woods, lake adds img\lake.png alone, because its chipset and music were already listed
    // by woods.
    Files music, pictures;
  } cases[] = {
      {"three maps", "woods\n300\n", {"bgm\\woods.txt", "bgm\\cave.txt"},
       {"img\\forest.png", "img\\woods.png", "img\\rock.png", "img\\lake.png"}},
      {"entered further along", "cave\n300\n", {"bgm\\cave.txt", "bgm\\woods.txt"},
       {"img\\rock.png", "img\\forest.png", "img\\woods.png", "img\\lake.png"}},
      {"a map naming nothing", "quiet\n300\n", {}, {}},
      {"a map that is not there", "missing\n300\n", {}, {}},
      {"an empty stage file", "", {}, {}},
  };
  for (const auto& c : cases) {
    WriteFile("map/stage7.txt", c.stage);
    const StageFiles files = ListStageFiles("map\\stage7.txt");
    EXPECT_EQ(files.music, c.music) << c.what;
    EXPECT_EQ(files.pictures, c.pictures) << c.what;
  }
  EXPECT_TRUE(ListStageFiles("map\\stage8.txt").music.empty());
  // Listing is silent, even for the missing stage, the missing map and the dead exit, where
  // opening them would show boxes.
  EXPECT_TRUE(TakeBoxes().empty());
}

}  // namespace
