// Whole-game runs on damaged game folders: each kind of file the game reads
// for stage 1 (its map, metadata, stage file, chipset table and picture,
// music descriptor, config.dat, config.ini), cut short, emptied, replaced by
// random bytes, given huge header values, removed, or replaced by a FIFO
// (which would block a reader forever) or by /dev/zero (which never ends). Each run plays a short
// replay headless and must end by itself when the replay runs out, with
// status 0 (or the documented exit of a chipset without its script), with
// the expected box, a trace that reads back as strict JSON, and no
// sanitizer report.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "input/key_config.h"
#include "scene/game_sandbox.h"
#include "silent_wav.h"

namespace {

// 380 pumps: the stage's title card, then walking and jumping right.
const char* const STEPS = "120\n200 RIGHT\n60 RIGHT X\n";
constexpr size_t PUMPS = 380;

enum Damage { TRUNCATED, EMPTY, RANDOM_BYTES, HUGE_VALUES, MISSING, FIFO, DEVICE };
const char* const DAMAGE_NAMES[] = {"truncated", "empty", "random bytes", "huge values", "missing", "a FIFO", "/dev/zero"};

struct Case {
  const char* file;     // under the game folder
  const char* data;     // the data folder to copy before damaging ("" for the settings files)
  Damage damage;
  std::string huge;     // the file's contents for HUGE_VALUES
  std::string box;      // caption of a box the run must show, "" for none at all
  int status = 0;
  std::string traceField = "", traceValue = "";  // the start of a field of the last trace line
  std::string fileAfter = "";  // what the file holds after the run, when given
};

// 256 random bytes, the same every run.
std::string RandomBytes() {
  std::mt19937 random(20261215);
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(random() & 0xFF);
  return bytes;
}

// An FMF header claiming 2^31 - 1 cells each way over a real map's data.
std::string HugeFmf(const std::string& real) {
  std::string fmf = real;
  for (int at : {8, 12})
    for (int i = 0; i < 4; ++i) fmf[static_cast<size_t>(at + i)] = i == 3 ? '\x7f' : '\xff';
  return fmf;
}

// A real PNG whose header is made to claim 100 000 x 100 000 pixels.
std::string HugePng(const std::string& real) {
  std::string png = real;
  const char size[8] = {0, 1, '\x86', '\xa0', 0, 1, '\x86', '\xa0'};
  png.replace(16, 8, size, 8);
  return png;
}

// A WAV header whose data chunk claims 4 GB, with a few bytes after it.
std::string HugeWav() {
  const char head[] = "RIFF\xff\xff\xff\xffWAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0"
                      "data\xf0\xff\xff\xff";
  return std::string(head, sizeof head - 1) + std::string(64, '\x10');
}

// An MP3's ID3 tag claiming the largest size its header can hold.
std::string HugeMp3(const std::string& real) { return std::string("ID3\x04\0\0\x7f\x7f\x7f\x7f", 10) + real; }

std::string Damaged(const std::string& good, const Case& c) {
  switch (c.damage) {
    case TRUNCATED: return good.substr(0, good.size() / 2);
    case EMPTY: return "";
    case RANDOM_BYTES: return RandomBytes();
    case HUGE_VALUES: return c.huge;
    default: return good;
  }
}

// The settings files as the game writes them.
std::string GoodSettings(const std::string& file) {
  return file == "config.dat" ? EncodeKeyConfigs({DefaultKeyConfig(false)}) : "1\n4\n";
}

class DamagedFolderTest : public ::testing::Test {
 protected:
  // Runs every damage of the cases for one file, each in a fresh folder.
  void RunAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + ", " + DAMAGE_NAMES[c.damage]);
      GameSandbox game("damaged_folder");
      if (*c.data) game.CopyData(c.data);
      const std::string path = game.Path(c.file);
      // The settings are the game's own, written before the damage.
      if (!*c.data) game.Write(c.file, GoodSettings(c.file));
      if (c.damage == MISSING || c.damage == FIFO || c.damage == DEVICE) {
        std::remove(path.c_str());
        if (c.damage == FIFO) {
          EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        if (c.damage == DEVICE) {
          EXPECT_EQ(symlink("/dev/zero", path.c_str()), 0);
        }
      } else {
        game.Write(c.file, Damaged(game.Read(c.file), c));
      }
      const int status = Run(game);
      const std::string out = game.Read("out.txt");
      EXPECT_EQ(status, c.status) << out.substr(0, 2000);
      for (const char* report : {"runtime error", "AddressSanitizer", "LeakSanitizer"})
        EXPECT_EQ(out.find(report), std::string::npos) << out.substr(0, 4000);
      const std::vector<std::string> trace = game.Trace();
      // It ended by itself: at most a flip a pump, and the stage's first
      // frame, drawn before the title card's first pump.
      EXPECT_LE(trace.size(), PUMPS + 1);
      bool anyBox = false, boxSeen = false;
      for (const std::string& line : trace) {
        ASSERT_TRUE(nlohmann::json::accept(line)) << line;
        const std::string boxes = Field(line, "boxes");
        anyBox = anyBox || boxes != "[]";
        boxSeen = boxSeen || (!c.box.empty() && boxes.find("[\"" + c.box + "\",") != std::string::npos);
      }
      if (c.box.empty()) {
        EXPECT_FALSE(anyBox);
      } else if (c.status == 0) {
        EXPECT_TRUE(boxSeen) << c.box;
      } else {
        // A run that ends at once leaves its box on standard error.
        EXPECT_NE(out.find(c.box + ": "), std::string::npos) << out.substr(0, 2000);
      }
      if (!c.traceField.empty()) {
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(Field(trace.back(), c.traceField).rfind(c.traceValue, 0), 0u) << trace.back();
      }
      if (c.status == 0) {
        EXPECT_GT(trace.size(), 200u);  // it played on
      }
      if (!c.fileAfter.empty()) {
        EXPECT_EQ(game.Read(c.file), c.fileAfter);
      }
    }
  }

  static int Run(GameSandbox& game) {
    game.Write("run.replay", std::string("kavun-replay 1\n") + STEPS);
    // A hang is a failure too: the run is stopped after two minutes.
    const std::string command = "timeout 120 " + game.Path("kavun") + " --headless --no-render --stage 1 --replay " +
                                game.Path("run.replay") + " --trace " + game.Path("trace.jsonl") + " > " +
                                game.Path("out.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::vector<Case> Every(const char* file, const char* data, const std::string& huge,
                                 const std::vector<std::string>& boxes) {
    std::vector<Case> cases;
    for (Damage d : {TRUNCATED, EMPTY, RANDOM_BYTES, HUGE_VALUES, MISSING})
      cases.push_back(Case{file, data, d, huge, boxes[d]});
    // A file that is not a regular one is read as a missing one.
    for (Damage d : {FIFO, DEVICE}) cases.push_back(Case{file, data, d, huge, boxes[MISSING]});
    return cases;
  }
};

std::string GameFile(const std::string& file) {
  GameSandbox game("damaged_folder_source");
  return game.Read(file);
}

TEST_F(DamagedFolderTest, TheFirstMap) {
  const std::string open = "Map::OpenFmf";
  RunAll(Every("map/stage1_1.fmf", "map", HugeFmf(GameFile("map/stage1_1.fmf")), {open, open, open, open, open}));
}

TEST_F(DamagedFolderTest, ItsMetadata) {
  // Cut in half it ends in "BACK=", a background that quietly fails to load.
  const std::string entry = "Map::ReadMetaData(const std::string& str)";
  RunAll(Every("map/stage1_1.txt", "map", std::string(100000, 'X'), {"", entry, entry, entry, "Map::OpenMetaData"}));
}

TEST_F(DamagedFolderTest, TheStageFile) {
  const std::string open = "Map::OpenFmf";
  std::vector<Case> cases = Every("map/stage1.txt", "map", "stage1_1\n99999999999\n", {open, open, open, "", "OpenStage"});
  // The largest limit the frame counters hold.
  cases[HUGE_VALUES].traceField = "timeLimit";
  cases[HUGE_VALUES].traceValue = "2147483580";
  RunAll(cases);
}

TEST_F(DamagedFolderTest, TheChipsetTableAndScript) {
  const std::string table = "Map::OpenCSV";
  std::vector<Case> cases = Every("chipset/forest.csv", "chipset", std::string(100000, 'W') + "\n",
                                  {table, table, table, table, table});
  // A chipset without its script ends the game with its message (status 1);
  // so does one whose script is a precompiled chunk, or not a regular file.
  cases.push_back(Case{"chipset/forest.lua", "chipset", MISSING, "", "Map::LoadChipSet", 1});
  cases.push_back(Case{"chipset/forest.lua", "chipset", HUGE_VALUES, "\x1bLua\x51\0\x01\x04\x08\x04\x08\0", "Map::LoadChipSet", 1});
  cases.push_back(Case{"chipset/forest.lua", "chipset", FIFO, "", "Map::LoadChipSet", 1});
  RunAll(cases);
}

TEST_F(DamagedFolderTest, TheChipsetPicture) {
  // Pictures that do not load are not reported; the chips draw nothing.
  RunAll(Every("img/forest.png", "img", HugePng(GameFile("img/forest.png")), {"", "", "", "", ""}));
}

TEST_F(DamagedFolderTest, TheStageMusicDescriptor) {
  // A descriptor that does not read leaves the music silent, unreported.
  RunAll(Every("bgm/stage01.txt", "bgm",
               "filename=bgm\\stage01.mp3\nstarttime=99999999999\nlooptime=-99999999999\nplaytype=DX_PLAYTYPE_LOOP\n",
               {"", "", "", "", ""}));
}

TEST_F(DamagedFolderTest, TheSoundsAndMusic) {
  // A sound or music file that does not decode is silent, unreported.
  std::vector<Case> cases = Every("snd/tm2_shoot003.wav", "snd", HugeWav(), {"", "", "", "", ""});
  for (Case& c : Every("bgm/stage01.mp3", "bgm", HugeMp3(GameFile("bgm/stage01.mp3")), {"", "", "", "", ""}))
    cases.push_back(c);
  // A rate the converter cannot stretch (1 Hz, 8-bit mono), and music of
  // more than a quarter of an hour: refused, silent.
  cases.push_back(Case{"snd/tm2_shoot003.wav", "snd", HUGE_VALUES, SilentWav(64, 1, 1, 8), ""});
  cases.push_back(Case{"bgm/stage01.mp3", "bgm", HUGE_VALUES, SilentWav(15 * 60 * 4000 + 4000, 1, 4000, 8), ""});
  RunAll(cases);
}

TEST_F(DamagedFolderTest, TheKeyBindings) {
  // Any file of the wrong length (or not a file) is replaced by the keyboard
  // defaults; one of the right length with an absurd device is kept as it
  // is (the default keys stand in for it), and codes that name no key get
  // their defaults. The replay plays with the default keys whatever the
  // file says.
  const std::string absurd = ConfigBytes(0x7FFFFFFF, std::vector<int>(7, 0x7FFFFFFF), std::vector<int>(7, 0xFF));
  const std::string defaults = EncodeKeyConfigs({DefaultKeyConfig(false)});
  std::vector<Case> cases = Every("config.dat", "", absurd, {"", "", "", "", ""});
  cases.push_back(Case{"config.dat", "", HUGE_VALUES, ConfigBytes(4096, std::vector<int>(7, 0)), ""});
  for (Case& c : cases) {
    c.traceField = "input";
    c.traceValue = "{\"device\":4096,";
    c.fileAfter = c.huge == absurd && c.damage == HUGE_VALUES ? absurd : defaults;
  }
  RunAll(cases);
}

TEST_F(DamagedFolderTest, TheSettings) {
  std::vector<Case> cases = Every("config.ini", "", "1e308\n99999999999\n", {"", "", "", "", ""});
  // Read as the decimal numbers it holds: 0x10 is no number, not 0 (full screen).
  cases.push_back(Case{"config.ini", "", HUGE_VALUES, "0x10\n4\n", ""});
  for (Case& c : cases) {
    c.traceField = "window";
    c.traceValue = c.damage == HUGE_VALUES && c.huge[0] == '1' ? "2.5" : "1";
  }
  RunAll(cases);
}

}  // namespace
