#include "map/map.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "map/chip_drawing.h"
#include "map/map_data.h"
#include "map/map_data_endless.h"
#include "map/map_sub.h"
#include "platform/game_files.h"
#include "platform/platform.h"
#include "script/event_bindings.h"
#include "script/lua_api.h"
#include "script/lua_host.h"
#include "shell/game_state.h"

int chipSetImage = -1;
int backgroundImage = -1;

namespace {

const char* const FMF_FAILED = "FMFの読み込みに失敗しました。\nマップの読み込みを中断します。";
const char* const META_FAILED = "メタデータの読み込みに失敗しました。\nマップの読み込みを中断します。";

int PixelSize(int chips, int chipSize) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{chips} * chipSize, INT_MIN, INT_MAX));
}

}  // namespace

Map::Map(bool endless) : Sprite(PRIORITY_MAP) {
  NewGeneration();
  chips.lua = NewMathState();
  currentMap = this;
  if (endless)
    data = std::make_unique<MapDataEndless>();
  else
    data = std::make_unique<MapData>();
  backLayer = new MapSub(PRIORITY_BACKGROUND_FAR, data.get(), &chips, 255);
  middleLayer = new MapSub(PRIORITY_BACKGROUND_NEAR, data.get(), &chips, 255);
  frontLayer = new MapSub(PRIORITY_FOREGROUND, data.get(), &chips, 255);
  SetUpEvents();
  if (endless) OpenMetaData(ENDLESS_MAP);
}

Map::~Map() {
  // A map deleted without Kill (the end of the program) still lets go.
  if (currentMap == this) currentMap = nullptr;
  CloseState(eventLua);
}

void Map::Kill() {
  if (currentMap == this) currentMap = nullptr;
  for (MapSub** layer : {&backLayer, &middleLayer, &frontLayer}) {
    if (*layer) (*layer)->Kill();
    *layer = nullptr;
  }
  CloseState(chips.lua);
  CloseState(eventLua);
  Sprite::Kill();
}

// The terrain layer. A jumper cell with running bounce animations shows
// their pictures instead of its own; an animation is advanced only while
// its cell is in view, and one that reports it is over is dropped before
// it is drawn, so the cell's own picture shows that frame.
int Map::Update() {
  ForEachVisibleCell(*data, [&](int col, int row, int x, int y) {
    const int value = data->GetValue(2, static_cast<uint32_t>(col), static_cast<uint32_t>(row));
    if (value == -1) return;
    // Without a running bounce there is nothing to look up, so a scripted
    // chip costs only its picture's script call.
    if (!jumpers.empty() && GetChipType(value, frame) == JUMP) {
      bool drawn = false;
      for (auto it = jumpers.begin(); it != jumpers.end();) {
        if (it->col != col || it->row != row) {
          ++it;
          continue;
        }
        const auto [cell, finished] = GetJumperAnimID(value, it->frame);
        if (finished) {
          it = jumpers.erase(it);
          continue;
        }
        DrawChip(cell, x, y);
        ++it->frame;
        drawn = true;
        ++it;
      }
      if (drawn) return;
    }
    DrawChip(GetChipDrawID(value, frame), x, y);
  });
  frame = frame == INT_MAX ? 0 : frame + 1;
  return 0;
}

void Map::SetUpEvents() {
  eventLua = NewMathState();
  LoadScript(eventLua, "event.lua");
  if (eventLua) lua_settop(eventLua, 0);
  // After the main chunk: only functions it defines can call these.
  RegisterEventBindings(eventLua, this);
}

int Map::CreateEndlessSpawnEnemy() {
  // After an error the map plays on without events.
  if (!eventLua) return 1;
  PushGlobal(eventLua, "Do");
  if (ProtectedCall(eventLua, 0, 0) == 0) return 0;
  // Copied before the state that holds it is closed.
  const std::string message = ErrorMessage(eventLua);
  ScriptError(eventLua);
  platform::ShowWarning("Map::CreateEndlessSpawnEnemy", message);
  return 1;
}

bool Map::OpenMap(const std::string& mapName) {
  if (OpenFmf(mapName)) {
    platform::ShowWarning("Map::Open", FMF_FAILED);
    return true;
  }
  if (OpenMetaData(mapName)) {
    platform::ShowWarning("Map::Open", META_FAILED);
    return true;
  }
  return false;
}

int Map::Open(int exit) {
  spawned.clear();
  jumpers.clear();
  if (exit < 0 || exit >= EXIT_COUNT) return 0;
  const std::string target = exits[static_cast<size_t>(exit)];
  if (target == name) {
    OpenFmf(target);
    return 1;
  }
  OpenMap(target);
  return 0;
}

bool Map::OpenFmf(const std::string& mapName) {
  name = mapName;
  shownWarnings.clear();
  // Every marker is back on the map: nothing that was waiting may be
  // written over the fresh chips.
  spawned.clear();
  NewGeneration();
  const std::string path = "map\\" + mapName + ".fmf";
  while (!data->Load(path.c_str())) {
    if (platform::ShowRetryCancel("Map::OpenFmf", mapName + ".fmf" + "が読み込めませんでした。") ==
        platform::BOX_CANCEL)
      return true;
  }
  return false;
}

int Map::PixelWidth() const { return PixelSize(data->GetWidth(), data->GetChipWidth()); }
int Map::PixelHeight() const { return PixelSize(data->GetHeight(), data->GetChipHeight()); }

bool OpenStage(const std::string& file, Map& map) {
  std::istringstream in = platform::OpenGameFile(file);
  if (!in) {
    platform::ShowWarning("OpenStage", file + "は開けませんでした。");
    return true;
  }
  // Both lines are read into 32-byte buffers: a longer first line names the
  // map by its first 31 characters and leaves the stream failed, so the
  // time limit then reads as 0.
  char line[32] = {};
  in.getline(line, sizeof line);
  map.OpenMap(line);
  char limit[32] = {};
  in.getline(limit, sizeof limit);
  long seconds = std::strtol(limit, nullptr, 10);
  // Clamped so that the frame counts cannot overflow; a negative limit
  // (a clock that shows nothing and never runs out) counts as 0, no limit,
  // like an unreadable one.
  const long most = INT_MAX / 60 - 1;
  if (seconds > most) seconds = most;
  if (seconds < 0) seconds = 0;
  timeLimit = static_cast<int>(seconds * 60);
  timeLeft = static_cast<int>(seconds * 60 + 60);
  return false;
}
