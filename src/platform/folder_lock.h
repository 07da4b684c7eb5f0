// Holds a folder locked against other games on the same machine while one
// reads and replaces a file in it (the endless record), so two games ending
// their runs at the same moment cannot both read the old record and the
// worse one be written last. Where the folder cannot be locked, the caller
// goes on unlocked.
#pragma once

#include <string>

namespace platform {

class FolderLock {
 public:
  // Locks the folder holding path, waiting for another game's lock to go.
  explicit FolderLock(const std::string& path);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  // POSIX: the folder's descriptor, locked with flock. Windows: a mutex
  // named after the folder, which the system shares between processes.
  long long handle_ = -1;
};

}  // namespace platform
