// Internal to the platform layer: what tells one version of a file from
// another without reading it, so that a picture or sound decoded once is
// decoded again only when its file has changed.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace platform {

struct FileStamp {
  int64_t size = -1;  // -1: no such file
  int64_t modifiedNs = 0;

  static FileStamp Of(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
#ifdef _WIN32
    // Windows' C library keeps whole seconds; the size tells most edits apart.
    return {static_cast<int64_t>(info.st_size), static_cast<int64_t>(info.st_mtime) * 1000000000};
#else
    return {static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
#endif
  }
  bool Exists() const { return size >= 0; }
  bool operator==(const FileStamp& o) const { return size == o.size && modifiedNs == o.modifiedNs; }
};

}  // namespace platform
