/*
 * Carries a saved file through to the disk and asks after other processes, with one set of bodies
 * for Windows and one for POSIX, chosen at compile time. A whole-file save syncs the temporary
 * file first, swaps it in second and syncs the folder last, so that the new name does not reach
 * the disk ahead of its contents.
 */
#include "platform/file_system.h"

#include <cctype>
#include <cerrno>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32

bool SyncFile(std::FILE* file) { return _commit(_fileno(file)) == 0; }

void SyncFolderOf(const std::string&) {}

bool ReplaceFileWith(const std::string& from, const std::string& to) {
  // The C library's rename refuses to replace a file on Windows.
  const std::wstring wideFrom = std::filesystem::u8path(from).wstring(), wideTo = std::filesystem::u8path(to).wstring();
  // Write-through holds the call until the move is on the disk, which is why SyncFolderOf has
  // nothing to do here.
  return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool ProcessGone(long pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  // No such process; a process we may not look at is someone's, running.
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

#else

bool SyncFile(std::FILE* file) { return fsync(fileno(file)) == 0; }

void SyncFolderOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool ReplaceFileWith(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

long ProcessId() { return static_cast<long>(getpid()); }

// Signal 0 is checked but not delivered. EPERM means the process exists under another user, so
// ESRCH alone counts as gone.
bool ProcessGone(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

#endif

bool IsAbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return true;
#ifdef _WIN32
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return true;
  // The slash is required: "C:x" is relative to the current folder of drive C.
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path[2] == '/' || path[2] == '\\');
#else
  return false;
#endif
}

}  // namespace platform
