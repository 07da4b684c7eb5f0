#include "shell/atomic_file.h"

#include <unistd.h>

#include <cstdio>

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
  // The process id keeps two games sharing a folder from writing into the
  // same temporary file.
  std::string temp = path + ".tmp" + std::to_string(getpid());
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  written = std::fflush(file) == 0 && written;
  written = fsync(fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
