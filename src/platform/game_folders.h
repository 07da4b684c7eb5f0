// Where the game's data is read from and where the player's settings and
// records are kept.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The folder the data was found in, ending in '/', and whether it is the
// executable's own folder (a build's game folder). Empty when no folder
// holds the game's data.
struct DataLocation {
  std::string folder;
  bool besideExecutable = false;
};

// Looks for the data, marked by the game's own script enemy.lua: in
// overrideFolder when one is given (KAVUN_DATA_DIR), else beside the
// executable, else at installRelative from it (the path the build computed
// from the install's program and data folders).
DataLocation FindDataFolder(const std::string& executableFolder, const std::string& overrideFolder,
                            const std::string& installRelative);
// This run's data location, found at the first call.
const DataLocation& GameData();

// The player's folders: settings under the configuration home, records
// under the data home (Windows: both in the preference folder), each
// ending in '/'. Empty strings when the player
// has no home at all.
struct SaveFolders {
  std::string config;
  std::string records;
};
// The player's kavun folders from XDG_CONFIG_HOME, XDG_DATA_HOME and the
// home folder (relative or empty XDG values are ignored, as the standard
// says).
SaveFolders PlayerFoldersFor(const std::string& xdgConfigHome, const std::string& xdgDataHome,
                             const std::string& home);
// Windows: SDL's preference folder for the game (%APPDATA%\kavun\, as
// SDL_GetPrefPath gives it) holds both settings and records, written with
// '/'. Empty strings when there is none.
SaveFolders PreferenceFolders(const std::string& prefPath);
// The choice: a game run from its build folder (or from the folder a
// Windows player unpacked it into) keeps everything beside
// itself while it can write there; an installed game (or one that cannot
// write its folder) uses the player's folders, never the install tree.
SaveFolders ChooseSaveFolders(const DataLocation& data, const std::function<SaveFolders()>& playerFolders);
// Older games kept config.dat and config.ini in the records folder: moves
// them into the settings folder when it has none of its own yet.
void MoveOldSettings(const SaveFolders& folders);
// Makes folder and its missing parents (the player's only). Whether it
// is there afterwards.
bool MakeFolders(const std::string& folder);
// Whether a new file can be made in folder.
bool FolderWritable(const std::string& folder);

// The folder of config.dat, config.ini and any other settings file, and
// the folder of endless_record.txt; chosen once per run, made when missing.
std::string ConfigFolder();
std::string RecordFolder();
std::string ConfigPath(const std::string& name);
std::string RecordPath(const std::string& name);

}  // namespace platform
