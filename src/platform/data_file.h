// Every file the game reads from its data folders (through ReadGameFile,
// game_files.h, which takes the limit of a file's kind from its extension)
// and its settings and records are opened here: only a regular file is read (a FIFO would block the game
// forever, a device like /dev/zero never ends), and only up to a size that
// its kind can sensibly have, so that a damaged or hostile game folder can
// neither hang the game nor make it take gigabytes.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// What a file is for; each kind has its own size limit (DataFileLimit).
enum DataFileKind {
  FILE_SETTINGS,  // config.dat, config.ini, endless_record.txt: a few bytes
  FILE_TEXT,      // stage files, map metadata, chipset tables, music descriptors
  FILE_SCRIPT,    // enemy.lua, event.lua, chipset scripts
  FILE_MAP,       // FMF maps
  FILE_PICTURE,   // PNG pictures
  FILE_SOUND,     // WAV and MP3 sounds and music
  DATA_FILE_KIND_COUNT
};

// The largest file of a kind the game reads, in bytes.
long DataFileLimit(DataFileKind kind);

// The file opened for reading in binary mode, or null when it is missing,
// not a regular file (a folder, a FIFO, a device) or larger than its kind's
// limit. Never blocks. The caller closes it.
std::FILE* OpenDataFile(const std::string& path, DataFileKind kind);

// The whole file, as OpenDataFile opens it; false (contents emptied) when
// it cannot be opened or read whole within the limit.
bool ReadDataFile(const std::string& path, DataFileKind kind, std::string& contents);

}  // namespace platform
