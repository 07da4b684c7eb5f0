// A game folder for story mode runs on fixture maps: the game's own data
// folders, except map/, which holds the maps of tests/data named here
// (compiled by the map tool's reader) and a stage file for one stage (1
// unless told): a later stage is started with --stage.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "map_source.h"
#include "scene/game_sandbox.h"

class StorySandbox : public GameSandbox {
 public:
  StorySandbox(const std::string& name, const std::string& firstMap, int seconds,
               const std::vector<std::string>& maps, int stage = 1)
      : GameSandbox(name), stage_(stage) {
    std::filesystem::remove(Path("map"));
    std::filesystem::create_directory(Path("map"));
    const std::string data = KAVUN_TEST_DATA;
    for (const std::string& map : maps) {
      maptool::MapSource source;
      std::string error;
      EXPECT_TRUE(source.Read(data + "/" + map + ".map", data + "/../../content/chipsets", &error)) << error;
      Write("map/" + map + ".fmf", source.fmf.Bytes());
      Write("map/" + map + ".txt", source.MetadataText());
    }
    Write("map/stage" + std::to_string(stage) + ".txt", firstMap + "\n" + std::to_string(seconds) + "\n");
  }

  // Picks story mode on the title (or for a later stage, starts there with
  // --stage) and lets the stage start, the title card included, then plays
  // these replay steps.
  int Play(const std::string& steps, const std::string& header = "", const std::string& options = "") {
    if (stage_ != 1) return Run("150\n" + steps, header, "--stage " + std::to_string(stage_) + " " + options);
    return Run("30\n1 Z\n150\n" + steps, header, options);
  }

  // The trace lines of story mode's own frames: not those of the screens
  // it blocks on (title card, pause, continue), nor those before the
  // stage's first map is loaded.
  std::vector<std::string> StoryTrace() const {
    std::vector<std::string> lines;
    for (const std::string& line : Trace()) {
      std::string screen = Field(line, "screen");
      if (Field(line, "scene") == "3" && Field(line, "map") != "null" && (screen.empty() || screen == "null"))
        lines.push_back(line);
    }
    return lines;
  }

 private:
  int stage_;
};

// The steps of a recorded replay of tests/data/replays (its text after the
// header line, seed included), to run with GameSandbox::Run.
inline std::string RecordedReplay(const std::string& name) {
  std::ifstream in(std::string(KAVUN_TEST_DATA) + "/replays/" + name + ".replay");
  std::stringstream text;
  text << in.rdbuf();
  const std::string whole = text.str();
  const std::string header = "kavun-replay 1\n";
  EXPECT_EQ(whole.compare(0, header.size(), header), 0) << name << " is not a replay";
  return whole.substr(std::min(whole.size(), header.size()));
}

// Whether a trace line from `from` on has the field written as `value`
// (the results "screen", the ending's "scene" 6 after a clear).
inline bool SeenFrom(const std::vector<std::string>& trace, size_t from, const std::string& name,
                     const std::string& value) {
  for (size_t i = from; i < trace.size(); ++i)
    if (Field(trace[i], name) == value) return true;
  return false;
}

// A number of the player object of a trace line.
inline float PlayerNumber(const std::string& line, const std::string& name) {
  return std::stof(Field(Field(line, "player"), name));
}
