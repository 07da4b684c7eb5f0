// Reading FMF files: both value widths, the header checks, short and empty
// data blocks, and copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "map/fmf_buffer.h"
#include "map_sandbox.h"

namespace {

// An FMF file from its header fields and raw data bytes.
std::string Fmf(uint32_t size, uint32_t width, uint32_t height, uint8_t layers, uint8_t bits, const std::string& data,
                const char* id = "FMF_") {
  std::string out(id, 4);
  for (uint32_t word : {size, width, height})
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((word >> shift) & 0xFF);
  out += static_cast<char>(32);
  out += static_cast<char>(32);
  out += static_cast<char>(layers);
  out += static_cast<char>(bits);
  return out + data;
}

class FmfBufferTest : public MapSandbox {};

TEST_F(FmfBufferTest, ReadsEightAndSixteenBitValuesByLayerRowAndColumn) {
  // 3 x 2, two layers, 8 bits: values count up from 0 in file order.
  std::string data8;
  for (int i = 0; i < 12; ++i) data8 += static_cast<char>(i == 11 ? 255 : i);
  WriteFile("map/eight.fmf", Fmf(12, 3, 2, 2, 8, data8));
  FmfBuffer eight;
  ASSERT_TRUE(eight.Read("map\\eight.fmf"));
  EXPECT_EQ(eight.GetValue(0, 0, 0), 0);
  EXPECT_EQ(eight.GetValue(0, 2, 0), 2);
  EXPECT_EQ(eight.GetValue(0, 0, 1), 3);
  EXPECT_EQ(eight.GetValue(1, 1, 0), 7);
  EXPECT_EQ(eight.GetValue(1, 2, 1), 255);  // a real 255, not "nothing here"

  std::string data16 = std::string("\x34\x12", 2) + std::string("\xFF\xFF", 2);
  WriteFile("map/sixteen.fmf", Fmf(4, 2, 1, 1, 16, data16));
  FmfBuffer sixteen;
  ASSERT_TRUE(sixteen.Read("map/sixteen.fmf"));
  EXPECT_EQ(sixteen.GetValue(0, 0, 0), 0x1234);
  EXPECT_EQ(sixteen.GetValue(0, 1, 0), 65535);
  sixteen.SetValue(0, 0, 0, 0x12345);  // keeps the low 16 bits
  EXPECT_EQ(sixteen.GetValue(0, 0, 0), 0x2345);
}

TEST_F(FmfBufferTest, AnswersMinusOneOutsideTheMapAndForMissingLayers) {
  WriteFile("map/one.fmf", Fmf(4, 2, 2, 1, 8, std::string("\1\2\3\4", 4)));
  FmfBuffer fmf;
  ASSERT_TRUE(fmf.Read("map/one.fmf"));
  const struct {
    uint8_t layer;
    uint32_t col, row;
  } outside[] = {{0, 2, 0}, {0, 0, 2}, {0, static_cast<uint32_t>(-1), 0}, {0, 0, static_cast<uint32_t>(-1)}, {1, 0, 0}, {4, 1, 1}};
  for (const auto& cell : outside) {
    EXPECT_EQ(fmf.GetValue(cell.layer, cell.col, cell.row), -1) << int(cell.layer) << " " << cell.col << " " << cell.row;
    fmf.SetValue(cell.layer, cell.col, cell.row, 9);
  }
  EXPECT_EQ(fmf.GetValue(0, 1, 1), 4);
  EXPECT_EQ(fmf.Plane(1), nullptr);
}

TEST_F(FmfBufferTest, RejectsDamagedFilesAndEmptiesTheBuffer) {
  const std::string good = Fmf(4, 2, 2, 1, 8, std::string("\1\2\3\4", 4));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"wrong identifier", Fmf(4, 2, 2, 1, 8, std::string("\1\2\3\4", 4), "FMF!")},
      {"short header", good.substr(0, 19)},
      {"empty file", ""},
      {"truncated data", good.substr(0, 23)},
      {"size beyond the file", Fmf(0xFFFFFFF0u, 2, 2, 1, 8, std::string("\1\2\3\4", 4))},
  };
  for (const auto& c : cases) {
    WriteFile("map/good.fmf", good);
    FmfBuffer fmf;
    ASSERT_TRUE(fmf.Read("map/good.fmf"));
    WriteFile("map/bad.fmf", c.bytes);
    EXPECT_FALSE(fmf.Read("map/bad.fmf")) << c.what;
    EXPECT_FALSE(fmf.HasData()) << c.what;
    EXPECT_EQ(fmf.GetValue(0, 0, 0), -1) << c.what;
  }
  FmfBuffer missing;
  EXPECT_FALSE(missing.Read("map/none.fmf"));
}

TEST_F(FmfBufferTest, ShortDataBlocksNeverReadPastTheirEnd) {
  // Size 0 is a valid, empty block.
  WriteFile("map/empty.fmf", Fmf(0, 4, 4, 5, 8, ""));
  FmfBuffer empty;
  ASSERT_TRUE(empty.Read("map/empty.fmf"));
  EXPECT_EQ(empty.GetValue(0, 0, 0), -1);
  empty.SetValue(0, 0, 0, 1);
  EXPECT_EQ(empty.GetValue(4, 3, 3), -1);

  // 3 x 3 with two layers promised but only 11 bytes: the first plane and
  // two values of the second are there.
  std::string data;
  for (int i = 0; i < 11; ++i) data += static_cast<char>(i + 1);
  WriteFile("map/short.fmf", Fmf(11, 3, 3, 2, 8, data));
  FmfBuffer shortPlanes;
  ASSERT_TRUE(shortPlanes.Read("map/short.fmf"));
  EXPECT_EQ(shortPlanes.GetValue(0, 2, 2), 9);
  EXPECT_EQ(shortPlanes.GetValue(1, 1, 0), 11);
  EXPECT_EQ(shortPlanes.GetValue(1, 2, 0), -1);
  EXPECT_EQ(shortPlanes.GetValue(1, 2, 2), -1);

  // A 16-bit value cut in half by the end of the block does not count.
  WriteFile("map/half.fmf", Fmf(3, 2, 1, 1, 16, std::string("\1\0\2", 3)));
  FmfBuffer half;
  ASSERT_TRUE(half.Read("map/half.fmf"));
  EXPECT_EQ(half.GetValue(0, 0, 0), 1);
  EXPECT_EQ(half.GetValue(0, 1, 0), -1);

  // The largest map a header may claim, over a short block.
  WriteFile("map/large.fmf", Fmf(4, 4096, 1024, 255, 16, std::string("\1\0\2\0", 4)));
  FmfBuffer large;
  ASSERT_TRUE(large.Read("map/large.fmf"));
  EXPECT_EQ(large.GetValue(0, 1, 0), 2);
  EXPECT_EQ(large.GetValue(0, 0, 1), -1);
  EXPECT_EQ(large.GetValue(254, 4095, 1023), -1);

  // Dimensions whose product overflows 32 bits claim more cells than any
  // map: refused as damaged, and nothing reads from them.
  WriteFile("map/huge.fmf", Fmf(4, 0x10000, 0x10000, 1, 8, std::string("\1\2\3\4", 4)));
  FmfBuffer huge;
  EXPECT_FALSE(huge.Read("map/huge.fmf"));
  EXPECT_EQ(huge.GetValue(0, 3, 0), -1);
  EXPECT_EQ(huge.LoadedWidth(), 0u);
  EXPECT_EQ(huge.LoadedHeight(), 0u);
}

TEST_F(FmfBufferTest, BitsOtherThanEightReadAsSixteen) {
  WriteFile("map/odd.fmf", Fmf(2, 1, 1, 1, 12, std::string("\x01\x02", 2)));
  FmfBuffer fmf;
  ASSERT_TRUE(fmf.Read("map/odd.fmf"));
  EXPECT_EQ(fmf.GetValue(0, 0, 0), 0x0201);
}

TEST_F(FmfBufferTest, CopiesAreIndependent) {
  WriteFile("map/a.fmf", Fmf(2, 2, 1, 1, 8, std::string("\5\6", 2)));
  FmfBuffer source, copy;
  ASSERT_TRUE(source.Read("map/a.fmf"));
  copy.CopyFrom(source);
  copy.SetValue(0, 0, 0, 9);
  EXPECT_EQ(source.GetValue(0, 0, 0), 5);
  EXPECT_EQ(copy.GetValue(0, 0, 0), 9);
  EXPECT_EQ(copy.GetValue(0, 1, 0), 6);
  EXPECT_EQ(copy.width, 2u);

  FmfBuffer nothing;
  copy.CopyFrom(nothing);
  EXPECT_EQ(copy.GetValue(0, 0, 0), -1);
}

}  // namespace
