#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

long DataFileLimit(DataFileKind kind) {
  constexpr long MB = 1024 * 1024;
  switch (kind) {
    case FILE_SETTINGS: return 4096;
    case FILE_TEXT: return 1 * MB;
    case FILE_SCRIPT: return 4 * MB;
    // The largest map the reader takes: 2^22 cells a layer, five layers of
    // two bytes, and the header.
    case FILE_MAP: return 41 * MB;
    case FILE_PICTURE: return 32 * MB;
    // About six minutes of CD-quality WAV, or an hour of MP3 (whose music
    // is held to a quarter of that when decoded).
    case FILE_SOUND: return 64 * MB;
    default: return 0;
  }
}

#ifdef _WIN32

std::FILE* OpenDataFile(const std::string& path, DataFileKind kind) {
  // Windows has no FIFOs to wait on: a file is opened and checked as it is.
  const int fd = open(path.c_str(), O_RDONLY | O_BINARY | O_NOINHERIT);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > DataFileLimit(kind)) {
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

#else

std::FILE* OpenDataFile(const std::string& path, DataFileKind kind) {
  // Non-blocking, so that opening a FIFO returns at once; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > DataFileLimit(kind) || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

#endif

bool ReadDataFile(const std::string& path, DataFileKind kind, std::string& contents) {
  contents.clear();
  std::FILE* file = OpenDataFile(path, kind);
  if (!file) return false;
  const size_t limit = static_cast<size_t>(DataFileLimit(kind));
  char chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file);
    contents.append(chunk, got);
    // A file that grew past its limit while being read is refused all the same.
    if (contents.size() > limit) ok = false;
    if (got < sizeof chunk || !ok) break;
  }
  ok = ok && !std::ferror(file);
  std::fclose(file);
  if (!ok) contents.clear();
  return ok;
}

}  // namespace platform
