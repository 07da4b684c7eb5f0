// The stage being played: five layers of chips read through IMapData, the
// chipset that gives each chip value a picture cell and a chip type, the
// per-map settings of the metadata file, the event script, and the
// bookkeeping of consumed markers and running jumper animations.
//
// The map is a sprite of priority 3 (it draws the terrain layer) and owns
// its three layer sprites (MapSub), its stage data and its two Lua states.
// Kill kills the layer sprites and closes both states, so nothing can call
// into them afterwards. Exactly one map exists while a stage is played;
// currentMap points at it from construction to Kill.
//
// Files, all under the game folder:
//   map\NAME.fmf        the chips (fmf_buffer.h)
//   map\NAME.txt        the metadata (map_metadata.cpp)
//   map\stageN.txt      the stage file naming a stage's first map (OpenStage)
//   img\CHIPSET.png, chipset\CHIPSET.csv, chipset\CHIPSET.lua
//                       the chipset (map_chipset.cpp)
#pragma once

#include <array>
#include <istream>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "map/chip_set.h"
#include "map/i_map_data.h"
#include "map/jumper_anim.h"
#include "map/spawn_record.h"
#include "map/terrain.h"
#include "shell/sprite.h"

class MapSub;
struct lua_State;

constexpr int CHIP_SIZE = 32;  // pixels, whatever the FMF file says
constexpr int EXIT_COUNT = 7;

// The pictures beside the map (-1 when none): each is deleted when a new
// one replaces it.
extern int chipSetImage;
extern int backgroundImage;

class Map : public Sprite {
 public:
  // Endless maps assemble their chips from the endless pieces and read the
  // metadata ENDLESS_MAP at once; story maps start empty.
  explicit Map(bool endless);
  ~Map() override;
  void Kill() override;
  int Update() override;

  // ---- Loading ----
  // FMF then metadata of a map, with the "Map::Open" boxes on failure.
  // True when either failed.
  bool OpenMap(const std::string& mapName);
  // Travel through exit 0-6 (the metadata's MOVE01-MOVE07). 1 when the exit
  // leads into this same map (only its chips are reread, which restores
  // every consumed marker), else 0, even when loading failed.
  int Open(int exit);
  // Reads map\NAME.fmf, asking Retry/Cancel until it reads. True on cancel.
  bool OpenFmf(const std::string& mapName);
  // Reads map\NAME.txt, asking Retry/Cancel while it cannot be opened.
  // True when cancelled or an entry was rejected.
  bool OpenMetaData(const std::string& mapName);
  bool ReadMetaData(std::istream& stream);
  // The result code of one metadata entry: 1 CHIPSET=, 2 MOVE, 4 BGM=,
  // 8 BACK=, 16 JUMPER=; -1 for an entry it does not know.
  int ReadMetaData(const std::string& entry);
  void LoadChipSet(const std::string& chipSetName);
  // True when a cell was rejected (the cells before it are taken).
  bool OpenCSV(const std::string& path);
  // The value of a chip-type word, or -1 after a warning box.
  static int ReadChipType(const std::string& word);
  // A warning box, unless this load of the map has shown one with the same
  // caption already: the rest go to the debugger output, so a chipset script
  // answering nonsense every frame (a new word each time) cannot flood the
  // screen with boxes.
  void WarnOnce(const std::string& caption, const std::string& text);

  // ---- Chip queries (time is the map's frame counter) ----
  int GetChipType(int chip, int time);
  int GetChipDrawID(int chip, int time);
  // The cell to draw for a jumper animation frame, and whether it is over.
  std::pair<int, bool> GetJumperAnimID(int chip, int animFrame);
  // Terrain chip type at a cell; outside the map is WALL.
  int ChipTypeAt(int col, int row);
  // Chip type of a terrain value; -1 (outside) is WALL.
  int ChipTypeOf(int value);
  // The map's size in pixels: chips times the chip size stored in the file,
  // held to int for a damaged header.
  int PixelWidth() const;
  int PixelHeight() const;

  // ---- Terrain collision (terrain.cpp; flags in terrain.h) ----
  int HitTest(float left, float top, float right, float bottom, float dx, float dy);
  int HitTestAt(float x, float y, float offL, float offT, float offR, float offB, float dx, float dy);
  Displacement MoveBody(bool& onGround, bool& dropThrough, float left, float top, float right, float bottom,
                        float dx, float dy);
  Displacement MoveBodyAt(bool& onGround, bool& dropThrough, float x, float y, float offL, float offT, float offR,
                          float offB, float dx, float dy);
  void StartJumperAnims(float left, float right, float bottom, float dx, float dy);

  // ---- Object layer (map_objects.cpp; the values are in object_marker.h) ----
  // The marker at a cell; -1 outside the map.
  int MarkerAt(int col, int row);
  // The first cell holding value, column by column from column 0, each
  // column from row 0 down. False when no cell holds it.
  bool FindMarker(int value, int& col, int& row);
  // Creates the object of an enemy or item marker at the cell and takes the
  // marker off the map (255) so it cannot spawn twice.
  void SpawnAt(int col, int row);
  // Spawns the markers of the view edges the camera has just revealed; the
  // scene calls it once a frame with the camera's last movement.
  void SpawnAtEdges(float dx, float dy);
  // An object that came from a marker hands it back as it goes; the map
  // puts it back once its cell is well away from the view. A record from an
  // earlier load of the map (its generation) is dropped.
  void AddSpawnRecord(int col, int row, int value, int fromGeneration);
  // Writes back the waiting markers whose cells are far enough from the view.
  void RestoreMarkers();
  // Where an entrance (0-7) puts the player: centred on the first cell of
  // its marker, feet on the bottom of the run below it. (0, 0) when the map
  // has none or the index is not 0-7.
  std::pair<float, float> FindEntrance(int index);
  // The same for the spot the boss entrance walks the player to.
  std::pair<float, float> FindGoal();

  // ---- Events ----
  // Runs the event script's Do for this frame: 0, or 1 when the script
  // failed (one box with its message; no events run on this map after).
  int CreateEndlessSpawnEnemy();

  // ---- Camera (map_camera.cpp) ----
  // The scroll position that shows the point (px, py), the player: centred
  // on it, held inside the map (a map smaller than the screen is centred)
  // and then by the nearest camera stoppers of the object layer on each side.
  std::pair<float, float> ComputeCamera(float px, float py);

  // Changes with every load of the chips, across all maps of the run, so
  // that whatever outlives a load can tell it belongs to an earlier one.
  int generation = 0;
  int lock = 0;   // camera stoppers are solid and strict while non-zero (boss fights)
  int frame = 0;  // counts frames, 2147483647 wraps to 0
  std::list<SpawnRecord> spawned;
  std::list<JumperAnim> jumpers;
  std::unique_ptr<IMapData> data;
  MapSub* backLayer = nullptr;
  MapSub* middleLayer = nullptr;
  MapSub* frontLayer = nullptr;
  bool backLoaded = false;
  ChipSet chips;
  lua_State* eventLua = nullptr;
  std::string name;  // base name of the map loaded now
  std::array<std::string, EXIT_COUNT> exits;
  std::string bgmName;  // stage music the metadata last asked for
  std::set<std::string> shownWarnings;  // captions of the boxes WarnOnce showed, this load

 private:
  void SetUpEvents();
  void NewGeneration();
  std::pair<float, float> BottomOfRun(int value);
};

// The metadata endless mode's map reads (map\endless.txt).
constexpr const char* ENDLESS_MAP = "endless";

// Reads a stage file (map\stageN.txt): line 1 the first map's name, line 2
// the time limit in seconds; loads that map and sets timeLimit and timeLeft.
// True only when the stage file cannot be opened.
bool OpenStage(const std::string& file, Map& map);

// What the maps a stage can reach load when they open: the first map of its
// stage file and, through their exits, the maps beyond. Each file once, in
// the order met. Reads only the stage file and the metadata files; loads
// nothing (a stage has them decoded ahead while its title card holds).
struct StageFiles {
  std::vector<std::string> music;     // stage music descriptors (BGM=)
  std::vector<std::string> pictures;  // chipset and background pictures (CHIPSET=, BACK=)
};
StageFiles ListStageFiles(const std::string& stageFile);
// The same for maps given by name (the ending's scenes, endless mode).
StageFiles ListMapFiles(const std::vector<std::string>& maps);
