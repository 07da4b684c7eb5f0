// The game's own sine, cosine and arc tangent: the same bits on every
// platform. The Windows build's replays under Wine show the platforms
// agree; these show what the bits are.
#include "platform/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace platform {
namespace {

uint64_t Bits(double x) {
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

uint32_t Bits(float x) {
  uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Arguments whose exact values lie within a hair of halfway between two
// doubles, where a C library's rounding may go either way; the expected
// results are the exactly rounded ones (worked out to 90 digits).
TEST(PortableMath, DoublesAreExactlyRoundedWhereTheyLieNearlyHalfway) {
  struct Case {
    char function;  // 's'in, 'c'os, 'a'tan2
    double y, x, expected;
  };
  const Case cases[] = {
      {'s', 0, -0x1.b78a06b9408adp+2, -0x1.1a8fb51f3ededp-1},
      {'s', 0, -0x1.3fd25148a456ep+8, 0x1.29dd312e56145p-1},
      {'c', 0, -0x1.79e6605c1cb8ep+9, -0x1.f44bcb035f5c7p-3},
      {'c', 0, 0x1.1baa7eb196a3p+6, -0x1.d438ec99305cfp-3},
      {'a', -0x1.7c682895cdaf7p+2, 0x1.ea8bf613fc028p+0, -0x1.424973d8123b3p+0},
      {'a', -0x1.32p+7, -0x1.4p+7, -0x1.30747d55731bp+1},
      {'a', 0x1.d83dfb94daefep+9, -0x1.65078dda312cp+9, 0x1.1bec344762ba7p+1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.function << " " << std::hexfloat << c.y << " " << c.x);
    const double got = c.function == 's' ? Sin(c.x) : c.function == 'c' ? Cos(c.x) : Atan2(c.y, c.x);
    EXPECT_EQ(Bits(got), Bits(c.expected)) << std::hexfloat << got;
  }
}

TEST(PortableMath, ZerosSignsAndLimitsAreTheCLibrarys) {
  const double pi = 0x1.921fb54442d18p+1, halfPi = 0x1.921fb54442d18p+0;
  const struct {
    double y, x, expected;
  } cases[] = {
      {0.0, 1.0, 0.0}, {-0.0, 1.0, -0.0}, {0.0, 0.0, 0.0}, {-0.0, 0.0, -0.0},
      {0.0, -0.0, pi}, {-0.0, -0.0, -pi}, {0.0, -1.0, pi}, {-0.0, -1.0, -pi},
      {1.0, 0.0, halfPi}, {-1.0, -0.0, -halfPi}, {1.0, 1.0, halfPi / 2}, {1e-300, 1e300, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.y << " " << c.x);
    EXPECT_EQ(Bits(Atan2(c.y, c.x)), Bits(std::atan2(c.y, c.x)));
    EXPECT_EQ(Bits(Atan2(c.y, c.x)), Bits(c.expected));
  }
  for (double x : {0.0, -0.0, 1e-30, -1e-30}) {
    EXPECT_EQ(Bits(Sin(x)), Bits(x));
    EXPECT_EQ(Cos(x), 1.0);
  }
  EXPECT_TRUE(std::isnan(Sin(INFINITY)));
  EXPECT_TRUE(std::isnan(Cos(NAN)));
}

// The float forms are the C library's own method on Linux: every float
// angle the game turns, and a sample of all others below 120, gives its bits.
TEST(PortableMath, FloatsAreTheBitsOfLinuxsSinfAndCosf) {
  std::mt19937 random(20261218);
  std::uniform_real_distribution<float> angle(-120.0f, 120.0f);
  for (int i = 0; i < 200000; ++i) {
    const float x = i < 100000 ? static_cast<float>(i - 50000) * 0.001f : angle(random);
    ASSERT_EQ(Bits(Sin(x)), Bits(std::sin(x))) << std::hexfloat << x;
    ASSERT_EQ(Bits(Cos(x)), Bits(std::cos(x))) << std::hexfloat << x;
  }
}

}  // namespace
}  // namespace platform
