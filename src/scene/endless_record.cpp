#include "scene/endless_record.h"

#include <cctype>
#include <string>

#include "platform/data_file.h"
#include "platform/folder_lock.h"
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

bool WriteEndlessRecord(const std::string& path, uint32_t distance) {
  // Two games ending their runs at once: the better record is kept.
  platform::FolderLock lock(path);
  // Another game may have set a better record since this run read it.
  if (ReadEndlessRecord(path) >= distance && distance > 0) return true;
  if (WriteFileAtomically(path, std::to_string(distance))) return true;
  DebugStream() << "WriteEndlessRecord: " << path << " could not be written; the record stays as it was\n";
  return false;
}
