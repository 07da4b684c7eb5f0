// One top data folder packed as a zip archive (img.bin, snd.bin, ...):
// its files are read whole, by their names inside the folder. The archive
// may be encrypted with a password (the archive key setting).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct zip;

namespace platform {

class DataArchive {
 public:
  // Opens path; a damaged archive is not opened and Problem() says why.
  DataArchive(const std::string& path, const std::string& password);
  ~DataArchive();
  DataArchive(const DataArchive&) = delete;
  DataArchive& operator=(const DataArchive&) = delete;

  bool IsOpen() const { return archive_ != nullptr; }
  // The bytes of the file of that name ("title.png", "sub/x.txt"), nullopt
  // when it is not there or cannot be read (Problem() then says why, for
  // a damaged entry or a missing or wrong password). At most maxBytes are
  // read when a limit is given.
  std::optional<std::string> Read(const std::string& name, size_t maxBytes = SIZE_MAX);
  // Size and checksum of the file of that name; false when it is not there.
  bool Describe(const std::string& name, int64_t& size, uint32_t& crc) const;
  const std::string& Path() const { return path_; }
  // What went wrong last, empty while nothing has.
  const std::string& Problem() const { return problem_; }

 private:
  zip* archive_ = nullptr;
  std::string path_;
  std::string problem_;
};

}  // namespace platform
