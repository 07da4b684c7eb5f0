// kavun_pack: packs one top data folder of the game into its archive.
//
//   kavun_pack FOLDER ARCHIVE [--key KEY]
//
// Every file under FOLDER goes in by its path inside it ("title.png",
// "sub/x.txt"), in name order and with one fixed time, so the same folder
// always gives the same archive. With a key the files are encrypted
// (AES-256) and the game needs the same key in its archive_key setting.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 2000-01-01: the time every entry carries.
constexpr time_t FIXED_TIME = 946684800;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kavun_pack: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--key"))
    return Fail("usage: kavun_pack FOLDER ARCHIVE [--key KEY]");
  const fs::path folder = argv[1];
  const std::string archivePath = argv[2], key = argc == 5 ? argv[4] : "";
  std::vector<std::string> names;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    if (it->is_regular_file()) names.push_back(fs::relative(it->path(), folder).generic_string());
  if (error) return Fail("cannot list " + folder.string() + ": " + error.message());
  std::sort(names.begin(), names.end());

  // Written beside the old archive and renamed over it when whole.
  const std::string temp = archivePath + ".tmp";
  std::remove(temp.c_str());
  int code = 0;
  zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) return Fail("cannot create " + temp);
  for (const std::string& name : names) {
    const std::string source = (folder / name).string();
    zip_source_t* data = zip_source_file(archive, source.c_str(), 0, -1);
    const zip_int64_t index = data ? zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (data) zip_source_free(data);
      const std::string reason = zip_strerror(archive);
      zip_discard(archive);
      return Fail("cannot add " + source + ": " + reason);
    }
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), FIXED_TIME, 0);
    if (!key.empty() && zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                                key.c_str()) != 0) {
      const std::string reason = zip_strerror(archive);
      zip_discard(archive);
      return Fail("cannot encrypt " + name + ": " + reason);
    }
  }
  if (zip_close(archive) != 0) {
    const std::string reason = zip_strerror(archive);
    zip_discard(archive);
    std::remove(temp.c_str());
    return Fail("cannot write " + temp + ": " + reason);
  }
  if (std::rename(temp.c_str(), archivePath.c_str()) != 0) return Fail("cannot rename " + temp);
  return 0;
}
