#include "platform/game_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/data_file.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace platform {

namespace {

Archives& TheArchives() { return State().archives; }

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Report(const DataArchive& archive) {
  // Once per archive: a wrong key would otherwise be told at every file.
  // The player must hear of it, debugging or not.
  if (archive.Problem().empty() || !TheArchives().reported.insert(archive.Path()).second) return;
  std::fprintf(stderr, "kavun: %s\n", archive.Problem().c_str());
}

// The archive standing in for path's top folder, with the name inside it;
// nullptr when path has no top folder or the folder itself is there.
DataArchive* ArchiveFor(const std::string& path, std::string& inner) {
  const size_t slash = path.find('/');
  if (slash == std::string::npos || slash == 0) return nullptr;
  const std::string top = path.substr(0, slash);
  if (IsFolder(top)) return nullptr;
  inner = path.substr(slash + 1);
  Archives& a = TheArchives();
  auto found = a.open.find(top);
  if (found == a.open.end()) {
    struct stat info {};
    const std::string file = top + ".bin";
    std::unique_ptr<DataArchive> archive;
    if (stat(file.c_str(), &info) == 0) {
      archive = std::make_unique<DataArchive>(file, a.key);
      // A damaged one is told as it is found, even when the game only asks
      // whether a file is there.
      Report(*archive);
    }
    found = a.open.emplace(top, std::move(archive)).first;
  }
  return found->second.get();
}

// The kind of a game file, by its extension, for its size limit.
DataFileKind KindOf(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "png") return FILE_PICTURE;
  if (extension == "wav" || extension == "mp3") return FILE_SOUND;
  if (extension == "fmf") return FILE_MAP;
  if (extension == "lua") return FILE_SCRIPT;
  return FILE_TEXT;
}

}  // namespace

void SetArchiveKey(const std::string& key) {
  TheArchives().key = key;
  CloseArchives();
}

std::optional<std::string> ReadGameFile(const std::string& gamePath, size_t maxBytes) {
  const std::string path = NativePath(gamePath);
  // A file larger than its kind can sensibly be is refused, in an archive
  // as loose.
  const DataFileKind kind = KindOf(path);
  std::string inner;
  if (DataArchive* archive = ArchiveFor(path, inner)) {
    int64_t size = 0;
    uint32_t crc = 0;
    if (archive->Describe(inner, size, crc) && size > DataFileLimit(kind)) return std::nullopt;
    std::optional<std::string> bytes = archive->Read(inner, maxBytes);
    Report(*archive);
    return bytes;
  }
  // Only a regular file: a FIFO would block the game, a device never end,
  // and a folder is no file.
  std::FILE* file = OpenDataFile(path, kind);
  if (!file) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  while (bytes.size() < maxBytes) {
    const size_t got = std::fread(chunk, 1, std::min(sizeof chunk, maxBytes - bytes.size()), file);
    bytes.append(chunk, got);
    if (got == 0) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

std::istringstream OpenGameFile(const std::string& path) {
  std::optional<std::string> bytes = ReadGameFile(path);
  std::istringstream stream(bytes ? std::move(*bytes) : std::string());
  if (!bytes) stream.setstate(std::ios::failbit);
  return stream;
}

FileStamp GameFileStamp(const std::string& gamePath) {
  const std::string path = NativePath(gamePath);
  std::string inner;
  DataArchive* archive = ArchiveFor(path, inner);
  if (!archive) return FileStamp::Of(path);
  int64_t size = 0;
  uint32_t crc = 0;
  if (!archive->Describe(inner, size, crc)) return {};
  // The archive's own version, told apart by the entry's checksum.
  FileStamp stamp = FileStamp::Of(path.substr(0, path.find('/')) + ".bin");
  return {size, stamp.modifiedNs ^ crc};
}

void CloseArchives() {
  TheArchives().open.clear();
  TheArchives().reported.clear();
}

}  // namespace platform
