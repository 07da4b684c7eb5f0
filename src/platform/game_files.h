// Reading the game's data files (pictures, sounds, music, maps, chipsets):
// a path under a top folder (img, snd, bgm, map, chipset) is read from that
// folder when it is there, else from the folder's archive beside it
// (img.bin, ...); a loose folder wins over its archive. Paths are relative
// to the game folder, with '\' or '/'.
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "platform/file_stamp.h"

namespace platform {

// The archives' password (empty: none), before the first file is read.
void SetArchiveKey(const std::string& key);
// The file's bytes (at most maxBytes of them), nullopt when it is missing
// or cannot be read. A damaged archive, or one the key does not open, is
// reported on standard error (once per archive) and its files count as missing.
std::optional<std::string> ReadGameFile(const std::string& path, size_t maxBytes = SIZE_MAX);
// The file as a text stream; a failed one (as a file that does not open)
// when it is missing.
std::istringstream OpenGameFile(const std::string& path);
// What tells one version of the file from another (see FileStamp).
FileStamp GameFileStamp(const std::string& path);
// Closes the archives opened (at shutdown; the next read opens them anew).
void CloseArchives();

}  // namespace platform
