// A game folder for endless runs on fixture pieces: the game's own data
// folders, except map/, which holds nine pieces built here (22 columns and
// 22 rows, ground from row 15 down) and the endless metadata, so a run's
// road is known in advance.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "map_source.h"
#include "scene/game_sandbox.h"

// A piece's source: `ground` is the row groundRow (22 characters of the
// forest chipset; '.' columns are pits open to the bottom), `objects` the
// marker rows by row number, `terrain` extra terrain rows above the ground.
inline std::string PieceSource(const std::string& ground = std::string(22, '#'),
                               const std::map<int, std::string>& objects = {},
                               const std::map<int, std::string>& terrain = {}, int groundRow = 15) {
  std::string text = "chipset forest\nmarkers markers.legend\nsize 22 22\nlayer terrain\n";
  for (int row = 0; row < 22; ++row) {
    std::string line(22, '.');
    if (terrain.count(row)) line = terrain.at(row);
    if (row == groundRow) line = ground;
    if (row > groundRow)
      for (size_t c = 0; c < 22; ++c) line[c] = ground[c] == '.' ? '.' : '=';
    text += line + "\n";
  }
  text += "end\nlayer objects\n";
  for (int row = 0; row < 22; ++row) text += (objects.count(row) ? objects.at(row) : std::string(22, '.')) + "\n";
  return text + "end\n";
}

// Markers at the left edge: the safe point (113) of every piece.
inline std::map<int, std::string> SafePointRows() {
  return {{13, ".i" + std::string(20, '.')}, {14, ".i" + std::string(20, '.')}};
}

class EndlessSandbox : public GameSandbox {
 public:
  // pieces[k] is endless_0(k + 1); fewer than nine repeat the last.
  EndlessSandbox(const std::string& name, const std::vector<std::string>& pieces) : GameSandbox(name) {
    std::filesystem::remove(Path("map"));
    std::filesystem::create_directory(Path("map"));
    const std::string content = std::string(KAVUN_TEST_DATA) + "/../../content";
    for (size_t k = 0; k < 9; ++k) {
      maptool::MapSource source;
      std::string error;
      const std::string& text = pieces[std::min(k, pieces.size() - 1)];
      EXPECT_TRUE(source.Parse(text, "piece" + std::to_string(k + 1), content + "/maps", content + "/chipsets", &error))
          << error;
      Write("map/endless_0" + std::to_string(k + 1) + ".fmf", source.fmf.Bytes());
    }
    Write("map/endless.txt", "CHIPSET=forest\nBGM=bgm\\endless.txt\nBACK=endless_back.png");
  }

  // Picks ENDLESS on the title, then plays these replay steps from the
  // scene's first frame (the fade-in and READY included).
  int Play(const std::string& steps, const std::string& header = "", const std::string& options = "--no-render") {
    return Run("30\n1 DOWN\n10\n1 Z\n25\n" + steps, header, options);
  }

  // The trace lines of endless mode's own frames (not the pause's).
  std::vector<std::string> EndlessTrace() const {
    std::vector<std::string> lines;
    for (const std::string& line : Trace()) {
      std::string screen = Field(line, "screen");
      if (Field(line, "scene") == "7" && Field(line, "run") != "null" && (screen.empty() || screen == "null"))
        lines.push_back(line);
    }
    return lines;
  }
};

// A number of the run object of a trace line.
inline float RunNumber(const std::string& line, const std::string& name) {
  return std::stof(Field(Field(line, "run"), name));
}
