// The story stages, content/maps/stages.txt: one line per stage,
//
//   STAGE FIRST_MAP SECONDS
//
// e.g. "1 stage1_1 300". The map tool writes each as the game's stage file
// map/stageN.txt: the first map's name on line 1 (at most 31 characters,
// the game reads no more) and the time limit in seconds on line 2.
#pragma once

#include <string>
#include <vector>

namespace maptool {

struct StageEntry {
  int stage = 0;
  std::string firstMap;
  int seconds = 0;
  std::string FileText() const { return firstMap + "\n" + std::to_string(seconds) + "\n"; }
};

// False with a message naming the line on a malformed list.
bool ParseStageList(const std::string& text, const std::string& origin, std::vector<StageEntry>* stages,
                    std::string* error);

}  // namespace maptool
