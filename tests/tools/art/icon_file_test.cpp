// The Windows program icon: a directory of PNG pictures that Windows reads
// by its header fields, so those must say exactly what each picture is.
#include "icon_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image.h"
#include "png_file.h"

namespace {

namespace fs = std::filesystem;

// Creating the folder here lets callers write straight away; a folder that already exists is no
// error.
std::string Scratch(const std::string& name) {
  fs::create_directories(KAVUN_ART_SCRATCH);
  return std::string(KAVUN_ART_SCRATCH) + "/" + name;
}

// A failed write is recorded but does not stop the test, and the path is returned either way.
std::string WritePng(const std::string& name, int w, int h) {
  const std::string path = Scratch(name);
  std::string error;
  EXPECT_TRUE(art::PngFile::Write(art::Image(w, h), path, &error)) << error;
  return path;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads size bytes from at, lowest byte first, by walking back from the last one: bytes 0x00 0x01
// give 256. The cast keeps bytes above 127 from being sign-extended into the higher bits. The
// caller makes sure the range lies inside the string.
unsigned Little(const std::string& bytes, size_t at, int size) {
  unsigned v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

TEST(IconFile, EachPictureIsAnEntryOfItsSizeWithItsPngBytesWhereTheEntrySays) {
  const std::vector<std::string> pngs = {WritePng("icon16.png", 16, 16), WritePng("icon256.png", 256, 256)};
  const std::string ico = Scratch("kavun.ico");
  std::string error;
  ASSERT_TRUE(art::IconFile::Write(pngs, ico, &error)) << error;
  const std::string bytes = Bytes(ico);
  // Stops here if the 6-byte header and two 16-byte entries, 38 bytes in all, are not there, since
  // the reads below index straight into them.
  ASSERT_GE(bytes.size(), 6u + 2 * 16u);
  EXPECT_EQ(Little(bytes, 0, 2), 0u);
  EXPECT_EQ(Little(bytes, 2, 2), 1u);  // an icon, not a cursor
  EXPECT_EQ(Little(bytes, 4, 2), 2u);
  const unsigned sides[] = {16, 0};  // 256 is written as 0
  // Where the next picture must start: 38 for the first, then 38 plus the first one's length, so
  // no gaps are allowed.
  size_t end = 6 + 2 * 16;
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(pngs[i]);
    const size_t entry = 6 + 16 * i;
    EXPECT_EQ(Little(bytes, entry, 1), sides[i]);
    EXPECT_EQ(Little(bytes, entry + 1, 1), sides[i]);
    EXPECT_EQ(Little(bytes, entry + 6, 2), 32u);  // bits per pixel
    const std::string png = Bytes(pngs[i]);
    EXPECT_EQ(Little(bytes, entry + 8, 4), png.size());
    EXPECT_EQ(Little(bytes, entry + 12, 4), end);
    EXPECT_EQ(bytes.substr(end, png.size()), png);
    end += png.size();
  }
  // Nothing may follow the last picture.
  EXPECT_EQ(bytes.size(), end);
}

TEST(IconFile, APictureWindowsCannotTakeLeavesNoIcon) {
  const std::string notPng = Scratch("not.png");
  std::ofstream(notPng) << "a text file";
  // One is not square, one is larger than 256 a side, and one is not a PNG; each comes second,
  // after a good picture.
  for (const std::string& bad : {WritePng("wide.png", 32, 16), WritePng("huge.png", 512, 512), notPng}) {
    SCOPED_TRACE(bad);
    const std::string ico = Scratch("bad.ico");
    // An icon left by an earlier run would make the last check fail.
    fs::remove(ico);
    std::string error;
    EXPECT_FALSE(art::IconFile::Write({WritePng("fine.png", 16, 16), bad}, ico, &error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(ico));
  }
}

}  // namespace
