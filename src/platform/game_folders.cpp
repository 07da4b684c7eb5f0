/*
 * Settles where the game reads its data and where it keeps settings and records. The data folder
 * is found first, because the save folders depend on it: a writable folder beside the executable
 * serves for both, otherwise the player's own folders are made and old settings moved into them.
 * Both answers are kept in the shared PlatformState at first use, so later changes to the
 * environment have no effect. The path functions at the end all go through that stored choice.
 */
#include "platform/game_folders.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <pwd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

#ifndef KAVUN_INSTALL_DATA_RELATIVE
#define KAVUN_INSTALL_DATA_RELATIVE "../share/kavun"
#endif

namespace platform {

namespace {

const char* const SETTINGS_FILES[] = {"config.dat", "config.ini"};

bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Windows takes '/' as well as '\\': the game writes and compares its paths
// with '/' alone.
std::string ForwardSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "./";
  std::string folder = ForwardSlashes(base);
  SDL_free(base);
  return folder;
}

bool MakeFolder(const std::string& folder) {
#ifdef _WIN32
  return mkdir(folder.c_str()) == 0;
#else
  return mkdir(folder.c_str(), 0700) == 0;
#endif
}

// Copies a settings file across file systems, the new copy in place whole
// or not at all, then drops the old one.
bool CopyThenRemove(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::ostringstream contents;
  contents << in.rdbuf();
  // The temporary file lies in the target's folder, so the final rename stays within one file
  // system; the process id keeps two running games from writing the same one.
  const std::string temp = to + ".tmp" + std::to_string(ProcessId());
  {
    std::ofstream out(temp, std::ios::binary);
    out << contents.str();
    // Flushed before the test so that a full disk shows here; the destructor would close the file
    // without telling. The block ends before the rename, as Windows may refuse to move an open
    // file.
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (!ReplaceFileWith(temp, to)) {
    std::remove(temp.c_str());
    return false;
  }
  // Dropped only once the new copy is in place, so a failure at any earlier step leaves the old
  // settings untouched.
  std::remove(from.c_str());
  return true;
}

}  // namespace

DataLocation FindDataFolder(const std::string& executableFolder, const std::string& overrideFolder,
                            const std::string& installRelative) {
  if (!overrideFolder.empty()) {
    const std::string folder = WithSlash(AbsolutePath(overrideFolder));
    // An override without enemy.lua gives an empty location and does not fall back to the other
    // places.
    return IsFile(folder + "enemy.lua") ? DataLocation{folder, false} : DataLocation{};
  }
  const std::string beside = WithSlash(executableFolder);
  if (IsFile(beside + "enemy.lua")) return {beside, true};
  // With "/usr/bin" and "../share/kavun" this gives "/usr/bin/../share/kavun/"; the ".." is left
  // for the system to resolve.
  const std::string installed = WithSlash(beside + installRelative);
  if (IsFile(installed + "enemy.lua")) return {installed, false};
  return {};
}

const DataLocation& GameData() {
  PlatformState& s = State();
  if (!s.dataLocation)
    s.dataLocation = FindDataFolder(ExecutableFolder(), Environment("KAVUN_DATA_DIR"), KAVUN_INSTALL_DATA_RELATIVE);
  return *s.dataLocation;
}

SaveFolders PlayerFoldersFor(const std::string& xdgConfigHome, const std::string& xdgDataHome,
                             const std::string& home) {
  auto base = [&](const std::string& xdg, const char* fallback) -> std::string {
    // With home "/home/a", an XDG value of "/cfg" gives "/cfg/", while "cfg" or an empty one gives
    // "/home/a/.config/".
    if (!xdg.empty() && xdg[0] == '/') return WithSlash(xdg);
    return home.empty() ? "" : WithSlash(home) + fallback;
  };
  const std::string config = base(xdgConfigHome, ".config/"), data = base(xdgDataHome, ".local/share/");
  // An empty base stays empty: adding "kavun/" to it would make a path relative to the working
  // folder.
  return {config.empty() ? "" : config + "kavun/", data.empty() ? "" : data + "kavun/"};
}

SaveFolders PreferenceFolders(const std::string& prefPath) {
  if (prefPath.empty()) return {};
  const std::string folder = WithSlash(ForwardSlashes(prefPath));
  return {folder, folder};
}

SaveFolders ChooseSaveFolders(const DataLocation& data, const std::function<SaveFolders()>& playerFolders) {
  // The player's folders come as a function because finding them also creates them; a game that
  // saves beside itself leaves the home folder alone.
  if (data.besideExecutable && FolderWritable(data.folder)) return {data.folder, data.folder};
  return playerFolders();
}

void MoveOldSettings(const SaveFolders& folders) {
  if (folders.config.empty() || folders.records.empty() || folders.config == folders.records) return;
  for (const char* name : SETTINGS_FILES) {
    const std::string from = folders.records + name, to = folders.config + name;
    // A file already in the settings folder wins and the old one stays where it is, so running
    // this at every start is harmless.
    if (!IsFile(from) || IsFile(to)) continue;
    // rename cannot cross file systems and fails with EXDEV, as when the two homes are separate
    // mounts; only then is the file copied.
    if (std::rename(from.c_str(), to.c_str()) != 0 && !(errno == EXDEV && CopyThenRemove(from, to)))
      DebugOutput("kavun: cannot move " + from + " to " + to + "\n");
  }
}

bool MakeFolders(const std::string& folder) {
  // The search starts at 1 to skip the root slash: "/a/b/" makes "/a", then "/a/b". Single results
  // are ignored, since mkdir also fails on a folder that exists; the stat at the end decides.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    MakeFolder(folder.substr(0, slash));
  MakeFolder(folder);
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FolderWritable(const std::string& folder) {
  // Trying is the only sure test: permissions, a read-only mount and the
  // rights of the super-user all decide.
  const std::string probe = WithSlash(folder) + ".kavun-write-test." + std::to_string(ProcessId());
  // O_EXCL refuses a name already taken, so the probe neither opens nor afterwards deletes a file
  // that was there before.
  const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (file < 0) return false;
  close(file);
  unlink(probe.c_str());
  return true;
}

namespace {

#ifdef _WIN32

// %APPDATA%\kavun, which SDL makes when it is missing.
SaveFolders PlayerFolders() {
  char* pref = SDL_GetPrefPath("", "kavun");
  // A null from SDL becomes an empty string and so empty folders. The path is copied before SDL's
  // buffer is freed.
  const SaveFolders folders = PreferenceFolders(pref ? pref : "");
  SDL_free(pref);
  return folders;
}

#else

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  // A service or a bare `env -i` run: the account's own entry still says.
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

SaveFolders PlayerFolders() {
  SaveFolders folders = PlayerFoldersFor(Environment("XDG_CONFIG_HOME"), Environment("XDG_DATA_HOME"), HomeFolder());
  // The folders must exist before MoveOldSettings runs, because a rename does not create its
  // target folder.
  for (const std::string& folder : {folders.config, folders.records})
    if (!folder.empty()) MakeFolders(folder);
  MoveOldSettings(folders);
  return folders;
}

#endif

const SaveFolders& ChosenSaveFolders() {
  PlatformState& s = State();
  if (!s.saveFolders) {
    // GameData is asked first, as its location decides whether PlayerFolders is called at all.
    s.saveFolders = ChooseSaveFolders(GameData(), PlayerFolders);
    // Without any home the saves fail, and say so, rather than land in
    // the working folder (the install's data).
    if (s.saveFolders->config.empty()) s.saveFolders->config = "/nonexistent/";
    if (s.saveFolders->records.empty()) s.saveFolders->records = "/nonexistent/";
  }
  return *s.saveFolders;
}

}  // namespace

std::string ConfigFolder() { return ChosenSaveFolders().config; }
std::string RecordFolder() { return ChosenSaveFolders().records; }
std::string ConfigPath(const std::string& name) { return ConfigFolder() + name; }
std::string RecordPath(const std::string& name) { return RecordFolder() + name; }

}  // namespace platform
