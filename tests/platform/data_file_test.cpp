// Reading the game's files: only a regular file is read, and only up to its
// kind's size limit; a FIFO, a device, a folder or an oversized file is
// refused at once, never blocking and never read to its end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data_file.h"

namespace platform {
namespace {

std::string Temp(const std::string& name) { return ::testing::TempDir() + "data_file_" + std::to_string(getpid()) + name; }

TEST(DataFileTest, ReadsRegularFilesWithinTheirLimitOnly) {
  const std::string file = Temp("regular"), fifo = Temp("fifo"), folder = Temp("folder"), link = Temp("zero");
  const long limit = DataFileLimit(FILE_SETTINGS);
  std::filesystem::remove_all(folder);
  std::remove(fifo.c_str());
  std::remove(link.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // no writer: opening it blocking would wait forever
  std::filesystem::create_directory(folder);
  std::filesystem::create_symlink("/dev/zero", link);
  const struct {
    const char* name;
    std::string path, contents;  // contents written to path first when not a special file
    bool read;
  } cases[] = {
      {"a small file", file, "1234", true},
      {"an empty file", file, "", true},
      {"exactly the limit", file, std::string(static_cast<size_t>(limit), 'x'), true},
      {"one byte over", file, std::string(static_cast<size_t>(limit) + 1, 'x'), false},
      {"a FIFO", fifo, "", false},
      {"/dev/zero", link, "", false},
      {"a folder", folder, "", false},
      {"missing", Temp("missing"), "", false},
  };
  for (const auto& c : cases) {
    if (c.path == file) std::ofstream(file, std::ios::binary) << c.contents;
    std::string got = "left over";
    EXPECT_EQ(ReadDataFile(c.path, FILE_SETTINGS, got), c.read) << c.name;
    EXPECT_EQ(got, c.read ? c.contents : "") << c.name;
    std::FILE* opened = OpenDataFile(c.path, FILE_SETTINGS);
    EXPECT_EQ(opened != nullptr, c.read) << c.name;
    if (opened) std::fclose(opened);
  }
  for (const std::string& path : {file, fifo, link}) std::remove(path.c_str());
  std::filesystem::remove_all(folder);
}

TEST(DataFileTest, EachKindHasALimitFitForIt) {
  // The settings are a few bytes; a whole map of the largest size the FMF
  // reader takes (2^22 cells, five layers of two bytes) still reads.
  EXPECT_LE(DataFileLimit(FILE_SETTINGS), 4096);
  EXPECT_LE(DataFileLimit(FILE_TEXT), 1 << 20);
  EXPECT_GE(DataFileLimit(FILE_MAP), (1L << 22) * 5 * 2 + 20);
  for (int kind = 0; kind < DATA_FILE_KIND_COUNT; ++kind) EXPECT_GT(DataFileLimit(static_cast<DataFileKind>(kind)), 0);
}

}  // namespace
}  // namespace platform
