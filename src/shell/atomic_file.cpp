#include "shell/atomic_file.h"

#include <cstdio>
#include <filesystem>

#include "platform/file_system.h"

namespace {

std::function<void(AtomicWriteStep)> stepObserver;

void Step(AtomicWriteStep step) {
  if (stepObserver) stepObserver(step);
}

// The folder holding path, for listing and syncing it.
std::filesystem::path FolderOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
  // The process id keeps two games sharing a folder from writing into the
  // same temporary file, and tells a stale one (RemoveStaleTemporaries).
  std::string temp = path + ".tmp" + std::to_string(platform::ProcessId());
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return false;
  Step(WRITE_TEMP_OPENED);
  const size_t half = contents.size() / 2;
  bool written = std::fwrite(contents.data(), 1, half, file) == half;
  // What is written so far reaches the file, so a kill here leaves half of it.
  written = std::fflush(file) == 0 && written;
  Step(WRITE_HALF_WRITTEN);
  written = std::fwrite(contents.data() + half, 1, contents.size() - half, file) == contents.size() - half && written;
  Step(WRITE_ALL_WRITTEN);
  written = std::fflush(file) == 0 && written;
  Step(WRITE_FLUSHED);
  written = platform::SyncFile(file) && written;
  Step(WRITE_SYNCED);
  written = std::fclose(file) == 0 && written;
  Step(WRITE_CLOSED);
  if (!written || !platform::ReplaceFileWith(temp, path)) {
    std::remove(temp.c_str());
    return false;
  }
  Step(WRITE_RENAMED);
  // Makes the rename durable. A folder that cannot be synced (some file
  // systems refuse) still holds the new file: the system writes it in time.
  platform::SyncFolderOf(path);
  Step(WRITE_FOLDER_SYNCED);
  return true;
}

void RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string prefix = fs::path(path).filename().string() + ".tmp";
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(path), error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 9)
      continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::stol(digits);
    // Ours is from an earlier process of the same number: none of our writes
    // is under way now.
    const bool gone = pid == platform::ProcessId() || platform::ProcessGone(pid);
    if (gone) fs::remove(entry.path(), error);
  }
}

void SetAtomicWriteObserver(std::function<void(AtomicWriteStep)> observer) { stepObserver = std::move(observer); }
