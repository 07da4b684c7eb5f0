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

namespace {

int OpenReadOnly(const std::string& path) {
#ifdef _WIN32
  // No FIFOs to wait on; binary, or Windows would turn line ends.
  return open(path.c_str(), O_RDONLY | O_BINARY | O_NOINHERIT);
#else
  // Non-blocking, so that opening a FIFO returns at once; it is refused below.
  return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
}

// Reads block again once the file is known to be a regular one.
bool MakeBlocking(int fd) {
#ifdef _WIN32
  (void)fd;
  return true;
#else
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
#endif
}

}  // namespace

std::FILE* OpenDataFile(const std::string& path, DataFileKind kind) {
  const int fd = OpenReadOnly(path);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > DataFileLimit(kind) || !MakeBlocking(fd)) {
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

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
