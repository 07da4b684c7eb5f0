#include "platform/data_archive.h"

#include <zip.h>

#include <algorithm>

namespace platform {

namespace {

// A file inside an archive larger than this is refused: no data file of
// the game comes near it, and a damaged entry must not make the game
// allocate whatever size it claims.
constexpr zip_uint64_t MAX_ENTRY_BYTES = 256u << 20;

}  // namespace

DataArchive::DataArchive(const std::string& path, const std::string& password) : path_(path) {
  int error = 0;
  // The consistency check refuses an archive whose directory disagrees
  // with its entries (a truncated or patched file).
  archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive_) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    problem_ = path + ": not a readable archive (" + zip_error_strerror(&reason) + ")";
    zip_error_fini(&reason);
    return;
  }
  if (!password.empty()) zip_set_default_password(archive_, password.c_str());
}

DataArchive::~DataArchive() {
  if (archive_) zip_discard(archive_);
}

std::optional<std::string> DataArchive::Read(const std::string& name, size_t maxBytes) {
  if (!archive_) return std::nullopt;
  zip_stat_t info;
  zip_stat_init(&info);
  if (zip_stat(archive_, name.c_str(), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE)) return std::nullopt;
  if (info.size > MAX_ENTRY_BYTES) {
    problem_ = path_ + ": " + name + " is too large";
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
  if (!file) {
    const int code = zip_error_code_zip(zip_get_error(archive_));
    problem_ = path_ + ": " + name +
               (code == ZIP_ER_NOPASSWD     ? ": the archive needs a password (the archive_key setting)"
                : code == ZIP_ER_WRONGPASSWD ? ": wrong password (the archive_key setting)"
                                             : std::string(": ") + zip_strerror(archive_));
    zip_error_clear(archive_);
    return std::nullopt;
  }
  std::string bytes(std::min<zip_uint64_t>(info.size, maxBytes), '\0');
  const zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
  // Closing checks the whole entry's checksum, once all of it was read.
  const int closed = zip_fclose(file);
  const bool whole = bytes.size() == info.size;
  if (got != static_cast<zip_int64_t>(bytes.size()) || (whole && closed != 0)) {
    problem_ = path_ + ": " + name + " is damaged" +
               (got < 0 || closed == ZIP_ER_WRONGPASSWD ? " or the password is wrong" : "");
    return std::nullopt;
  }
  return bytes;
}

bool DataArchive::Describe(const std::string& name, int64_t& size, uint32_t& crc) const {
  if (!archive_) return false;
  zip_stat_t info;
  zip_stat_init(&info);
  if (zip_stat(archive_, name.c_str(), 0, &info) != 0) return false;
  size = (info.valid & ZIP_STAT_SIZE) ? static_cast<int64_t>(info.size) : 0;
  crc = (info.valid & ZIP_STAT_CRC) ? info.crc : 0;
  return true;
}

}  // namespace platform
