// The chipset of a map: picture, table and script sharing one name.
//
// Table, chipset\NAME.csv: 16 lines of 16 cells; cells end at a comma, the
// sixteenth at the line break, and a line that ends early has empty cells.
// Line r, cell c gives the chip type of value 16r + c as one of the words of
// chip_type.h, in capitals and with no spaces around it ("WALL", "UP_T",
// ...); a carriage return before the line break is tolerated. The first
// cell that is not such a word (an empty one of a short or missing table
// included) stops the reading; the cells before it are taken, the rest keep
// their previous types.
//
// Script, chipset\NAME.lua, run with only the math library. It defines:
//   UseLua(chip)                -> true when the script decides that chip
//                                  (called for 0-255 right after loading;
//                                  only nil and false count as false)
//   GetChipType(chip, time)     -> a type word, or "0" (or 0) for the table's
//   GetChipDrawID(chip, time)   -> the picture cell to draw (rounded)
//   GetJumperAnimID(chip, frame)-> cell (truncated), finished (boolean), for
//                                  a running jumper bounce
// time is the map's frame counter. A script that does not load ends the
// game with a box showing the Lua message; an error in a call afterwards
// closes the script, and the chips fall back to the table from then on.
#include <cstdlib>
#include <sstream>

#include "map/chip_drawing.h"
#include "map/i_map_data.h"
#include "map/map.h"
#include "platform/game_files.h"
#include "platform/platform.h"
#include "script/lua_api.h"
#include "script/lua_host.h"

namespace {

bool IsChip(int chip) { return chip >= 0 && chip < 256; }

// The value of a chip-type word, or -1.
int ChipTypeNamed(const std::string& word) {
  for (int t = 0; t < CHIP_TYPE_COUNT; ++t)
    if (word == CHIP_TYPE_NAMES[t]) return t;
  return -1;
}

// Calls the script's function(chip, time), leaving its results on the
// stack. False after a script error, which has closed the script.
bool CallChipScript(ChipSet& chips, const char* function, int chip, int time, int results) {
  PushGlobal(chips.lua, function);
  lua_pushinteger(chips.lua, chip);
  lua_pushinteger(chips.lua, time);
  if (ProtectedCall(chips.lua, 2, results) == 0) return true;
  ScriptError(chips.lua);
  return false;
}

}  // namespace

void Map::LoadChipSet(const std::string& chipSetName) {
  if (chipSetImage != -1) platform::DeleteImage(chipSetImage);
  chipSetImage = platform::LoadImage("img\\" + chipSetName + ".png");
  ReadChipCoverage();
  OpenCSV("chipset\\" + chipSetName + ".csv");

  CloseState(chips.lua);
  chips.lua = NewMathState();
  DumpStack(chips.lua);
  const std::string script = "chipset\\" + chipSetName + ".lua";
  if (LoadScript(chips.lua, script.c_str()) != 0) {
    // The map cannot be played without its script: say why, then stop.
    // The box names the file, whatever the message says.
    const std::string file = platform::NativePath(script);
    std::string message = ErrorMessage(chips.lua);
    if (message.compare(0, file.size(), file) != 0 && message.find(" " + file) == std::string::npos)
      message = file + ": " + message;
    platform::ShowWarning("Map::LoadChipSet", message);
    platform::Shutdown();
    std::exit(EXIT_FAILURE);
  }
  lua_settop(chips.lua, 0);
  chips.useLua.fill(false);
  for (int v = 0; v < 256 && chips.lua; ++v) {
    PushGlobal(chips.lua, "UseLua");
    lua_pushinteger(chips.lua, v);
    if (ProtectedCall(chips.lua, 1, 1) != 0) {
      ScriptError(chips.lua);
      break;
    }
    chips.useLua[static_cast<size_t>(v)] = lua_toboolean(chips.lua, -1) != 0;
    lua_pop(chips.lua, 1);
  }
  DumpStack(chips.lua);
}

bool Map::OpenCSV(const std::string& path) {
  std::istringstream in = platform::OpenGameFile(path);
  for (int r = 0; r < 16; ++r) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Cells 1-15 end at a comma, the last at the line break; a line that
    // ends early leaves its remaining cells empty.
    size_t pos = 0;
    for (int c = 0; c < 16; ++c) {
      std::string cell;
      if (pos != std::string::npos) {
        size_t comma = c < 15 ? line.find(',', pos) : std::string::npos;
        cell = line.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? std::string::npos : comma + 1;
      }
      int type = ReadChipType(cell);
      if (type == -1) {
        platform::ShowWarning("Map::OpenCSV", "不明なチップタイプが読み込まれました。\nチップセットの読み込みを中断します。");
        return true;
      }
      chips.type[static_cast<size_t>(r * 16 + c)] = type;
    }
  }
  return false;
}

int Map::ReadChipType(const std::string& word) {
  const int type = ChipTypeNamed(word);
  if (type == -1) platform::ShowWarning("Map::ReadChipType", word + "は不明な文字列です。");
  return type;
}

void Map::WarnOnce(const std::string& caption, const std::string& text) {
  // Keyed by the caption alone: a script naming a new unknown word on every
  // call shows one box, not one per word.
  if (shownWarnings.insert(caption).second)
    platform::ShowWarning(caption, text);
  else
    platform::DebugOutput(caption + ": " + text + "\n");
}

int Map::GetChipType(int chip, int time) {
  // Values a 16-bit map may hold beyond the chipset's 256 have no type.
  if (!IsChip(chip)) return SPACE;
  const int table = chips.type[static_cast<size_t>(chip)];
  if (!chips.useLua[static_cast<size_t>(chip)] || !chips.lua) return table;
  if (!CallChipScript(chips, "GetChipType", chip, time, 1)) return table;
  int result = table;
  // A number counts as its decimal text; nil, tables and the like as "0".
  if (lua_type(chips.lua, -1) == LUA_TSTRING || lua_type(chips.lua, -1) == LUA_TNUMBER) {
    std::string word = lua_tostring(chips.lua, -1);
    if (word != "0") {
      // Asked for every frame, many times: one box per map load, the
      // rest to the debugger output.
      result = ChipTypeNamed(word);
      if (result == -1) WarnOnce("Map::ReadChipType", word + "は不明な文字列です。");
    }
  }
  lua_pop(chips.lua, 1);
  return result;
}

int Map::GetChipDrawID(int chip, int time) { return ChipDrawID(chips, chip, time); }

int ChipDrawID(ChipSet& chips, int chip, int time) {
  if (!IsChip(chip) || !chips.useLua[static_cast<size_t>(chip)] || !chips.lua) return chip;
  if (!CallChipScript(chips, "GetChipDrawID", chip, time, 1)) return chip;
  int cell = ReadRoundedInt(chips.lua, -1);
  lua_pop(chips.lua, 1);
  return cell;
}

std::pair<int, bool> Map::GetJumperAnimID(int chip, int animFrame) {
  if (!chips.lua) return {chip, true};
  // A chipset without jumper animations simply shows the jumper still.
  PushGlobal(chips.lua, "GetJumperAnimID");
  const bool animated = lua_isfunction(chips.lua, -1);
  lua_pop(chips.lua, 1);
  if (!animated || !CallChipScript(chips, "GetJumperAnimID", chip, animFrame, 2)) return {chip, true};
  std::pair<int, bool> result{ReadTruncatedInt(chips.lua, -2), lua_toboolean(chips.lua, -1) != 0};
  lua_pop(chips.lua, 2);
  return result;
}

int Map::ChipTypeAt(int col, int row) {
  return ChipTypeOf(data->GetValue(2, static_cast<uint32_t>(col), static_cast<uint32_t>(row)));
}

int Map::ChipTypeOf(int value) { return value == -1 ? WALL : GetChipType(value, frame); }
