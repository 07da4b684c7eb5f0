#include "platform/folder_lock.h"

#ifdef _WIN32
#include <windows.h>

#include <cwctype>
#include <filesystem>
#include <functional>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

std::string FolderOf(const std::string& path) {
  const std::string folder = path.substr(0, path.find_last_of("/\\") + 1);
  return folder.empty() ? "." : folder;
}

}  // namespace

#ifdef _WIN32

FolderLock::FolderLock(const std::string& path) {
  // Windows locks files, not folders: a named mutex stands for the folder,
  // named by its full path as written in any case or slash.
  std::error_code error;
  std::wstring folder = std::filesystem::absolute(std::filesystem::u8path(FolderOf(path)), error).wstring();
  for (wchar_t& c : folder) c = c == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(c));
  const std::wstring name = L"Local\\kavun-folder-" + std::to_wstring(std::hash<std::wstring>()(folder));
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex) return;
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  // A game that ended while holding it left the mutex abandoned: ours now.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return;
  }
  handle_ = reinterpret_cast<long long>(mutex);
}

FolderLock::~FolderLock() {
  if (handle_ == -1) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

#else

FolderLock::FolderLock(const std::string& path) {
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  flock(fd, LOCK_EX);
  handle_ = fd;
}

FolderLock::~FolderLock() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

#endif

}  // namespace platform
