#include "scene/endless_record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "platform/data_file.h"
#include "shell/atomic_file.h"
#include "shell/debug_stream.h"

namespace {

// More than enough for any record and the white space before it; a longer
// file is damaged whatever it holds after that.
constexpr std::streamsize READ_LIMIT = 256;

}  // namespace

uint32_t ReadEndlessRecord(const std::string& path) {
  // A FIFO or a device in its place reads as no record; so does a file far
  // longer than a record.
  std::string text;
  if (!platform::ReadDataFile(path, platform::FILE_SETTINGS, text)) return 0;
  if (text.size() > static_cast<size_t>(READ_LIMIT)) text.resize(static_cast<size_t>(READ_LIMIT));
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  if (at < text.size() && text[at] == '+') ++at;
  if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return 0;
  uint64_t value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 10 + static_cast<uint64_t>(text[at] - '0');
    // Past any distance a run can reach: stop before the number overflows.
    if (value > MAX_ENDLESS_DISTANCE) return 0;
  }
  return static_cast<uint32_t>(value);
}

namespace {

// Holds the folder of the record locked while a game reads and replaces
// the file, so that two games ending their runs at the same moment cannot
// both read the old record and the worse one be written last. Where the
// folder cannot be locked, the write goes on unlocked.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path) {
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    fd_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

bool WriteEndlessRecord(const std::string& path, uint32_t distance) {
  FolderLock lock(path);
  // Another game may have set a better record since this run read it.
  if (ReadEndlessRecord(path) >= distance && distance > 0) return true;
  if (WriteFileAtomically(path, std::to_string(distance))) return true;
  DebugStream() << "WriteEndlessRecord: " << path << " could not be written; the record stays as it was\n";
  return false;
}
