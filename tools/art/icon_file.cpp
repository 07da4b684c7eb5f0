/*
 * Packs PNG files into one icon by copying their bytes unchanged. Write makes one pass over the
 * inputs, checking each picture, adding its directory entry and keeping its bytes, and only then
 * writes header, entries and pictures in that order. The offsets in the entries rely on this
 * order, so the three parts must stay in step.
 */
#include "icon_file.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace art {

namespace {

// Icon fields are stored low byte first, whatever the machine's own order.
void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// PNG numbers are stored high byte first. The cast stops bytes of 128 and above from being
// sign-extended into the upper bits.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

}  // namespace

bool IconFile::Write(const std::vector<std::string>& pngPaths, const std::string& path, std::string* error) {
  static const std::string PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
  constexpr uint32_t HEADER_SIZE = 6, ENTRY_SIZE = 16, MAX_SIDE = 256;
  std::vector<std::string> pictures;
  std::string header, entries;
  Put16(header, 0);  // reserved
  Put16(header, 1);  // an icon (2 would be a cursor)
  Put16(header, static_cast<uint32_t>(pngPaths.size()));
  // The first picture starts right after the directory. With two pictures that is 6 + 2 * 16 = 38,
  // and if the first has 1000 bytes the second starts at 1038.
  uint32_t offset = HEADER_SIZE + ENTRY_SIZE * static_cast<uint32_t>(pngPaths.size());
  for (const std::string& png : pngPaths) {
    std::ifstream in(png, std::ios::binary);
    // These iterators read the buffer directly and leave the stream's state alone, so reaching the
    // end does not make the !in test below fail a good file.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The signature, then the IHDR chunk's length and name, width and height.
    if (!in || bytes.size() < 24 || bytes.compare(0, 8, PNG_SIGNATURE) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
      *error = png + ": not a PNG file";
      return false;
    }
    const uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w != h || w == 0 || w > MAX_SIDE) {
      *error = png + ": an icon picture is square and at most 256 pixels a side";
      return false;
    }
    // A side of 256 is written as 0.
    entries.push_back(static_cast<char>(w % MAX_SIDE));
    entries.push_back(static_cast<char>(h % MAX_SIDE));
    entries.push_back(0);  // no palette
    entries.push_back(0);  // reserved
    Put16(entries, 1);     // colour planes
    Put16(entries, 32);    // bits per pixel
    Put32(entries, static_cast<uint32_t>(bytes.size()));
    Put32(entries, offset);
    offset += static_cast<uint32_t>(bytes.size());
    pictures.push_back(std::move(bytes));
  }
  // Written under another name first, so a failed write never leaves half an icon at path.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << header << entries;
    for (const std::string& picture : pictures) out << picture;
    // Flushing pushes buffered bytes out now, so that the check below sees a write that fails
    // late.
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      *error = path + ": cannot write";
      return false;
    }
  }
  // The inner block has closed the stream by now; Windows would refuse to rename an open file.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    *error = path + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace art
