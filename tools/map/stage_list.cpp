/*
 * Turns the stage list text into StageEntry records line by line, appending to the caller's vector
 * and stopping at the first malformed line with an "origin:line:" message.
 */
#include "stage_list.h"

#include <cstdlib>
#include <sstream>

namespace maptool {

bool ParseStageList(const std::string& text, const std::string& origin, std::vector<StageEntry>* stages,
                    std::string* error) {
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::string stage;
    // Blank lines and # lines are skipped but still counted, so the number in a message matches
    // the file.
    if (!(words >> stage) || stage[0] == '#') continue;
    StageEntry entry;
    std::string seconds, extra;
    // A fourth word is allowed only when it starts a comment, as in "1 stage1_1 300 # intro".
    if (!(words >> entry.firstMap >> seconds) || (words >> extra && extra[0] != '#')) {
      *error = origin + ":" + std::to_string(number) + ": expected STAGE FIRST_MAP SECONDS";
      return false;
    }
    char* end = nullptr;
    entry.stage = static_cast<int>(std::strtol(stage.c_str(), &end, 10));
    // *end is '\0' only when the whole word was a number, so "3x" is refused.
    bool stageOk = *end == '\0' && entry.stage >= 1 && entry.stage <= 99;
    entry.seconds = static_cast<int>(std::strtol(seconds.c_str(), &end, 10));
    bool secondsOk = *end == '\0' && entry.seconds >= 0 && entry.seconds <= 35000000;
    if (!stageOk || !secondsOk || entry.firstMap.size() > 31) {
      *error = origin + ":" + std::to_string(number) +
               ": the stage is 1-99, the map name at most 31 characters, the seconds 0-35000000";
      return false;
    }
    stages->push_back(entry);
  }
  return true;
}

}  // namespace maptool
