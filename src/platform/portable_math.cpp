#include "platform/portable_math.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// A number held as the unevaluated sum hi + lo, |lo| at most half a unit in
// the last place of hi: about 106 bits. Only additions, multiplications
// and divisions rounded by IEEE rules build it, so every platform computes
// the same bits.
struct Wide {
  double hi = 0, lo = 0;
};

Wide TwoSum(double a, double b) {
  const double s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

Wide QuickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's exact product, without relying on a fused multiply-add.
Wide TwoProduct(double a, double b) {
  constexpr double SPLITTER = 134217729.0;  // 2^27 + 1
  const double p = a * b;
  const double ca = SPLITTER * a, ah = ca - (ca - a), al = a - ah;
  const double cb = SPLITTER * b, bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Wide Add(Wide a, Wide b) {
  Wide s = TwoSum(a.hi, b.hi);
  const Wide t = TwoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = QuickTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return QuickTwoSum(s.hi, s.lo);
}

Wide Negate(Wide a) { return {-a.hi, -a.lo}; }

Wide Multiply(Wide a, Wide b) {
  Wide p = TwoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return QuickTwoSum(p.hi, p.lo);
}

Wide Divide(Wide a, Wide b) {
  const double q1 = a.hi / b.hi;
  Wide r = Add(a, Negate(Multiply(Wide{q1, 0}, b)));
  const double q2 = r.hi / b.hi;
  r = Add(r, Negate(Multiply(Wide{q2, 0}, b)));
  const double q3 = r.hi / b.hi;
  return Add(QuickTwoSum(q1, q2), Wide{q3, 0});
}

Wide SquareRoot(Wide a) {
  const double root = std::sqrt(a.hi);
  const Wide square = TwoProduct(root, root);
  const double correction = ((a.hi - square.hi) - square.lo + a.lo) / (2.0 * root);
  return QuickTwoSum(root, correction);
}

// pi/2 in five pieces, the first four of 33 bits, so that k times each is
// exact for |k| < 2^20 and x - k pi/2 keeps its bits however near x lies to
// a multiple of pi/2.
constexpr double HALF_PI_PARTS[] = {0x1.921fb544p+0, 0x1.0b4611a6p-34, 0x1.3198a2ep-69, 0x1.b839a252p-104,
                                    0x1.27044533e63a0p-142};
constexpr Wide PI{0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr Wide HALF_PI{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
constexpr double MAX_REDUCED = 1.0e6;

// 1/n! for the odd (sine) or even (cosine) n from `first`, as wide numbers.
template <size_t N>
std::array<Wide, N> Factorials(int first) {
  std::array<Wide, N> terms{};
  Wide value{1, 0};
  for (int n = 2; n <= first; ++n) value = Divide(value, Wide{static_cast<double>(n), 0});
  for (size_t i = 0; i < N; ++i) {
    terms[i] = value;
    const int n = first + 2 * static_cast<int>(i);
    value = Divide(value, Wide{static_cast<double>((n + 1) * (n + 2)), 0});
  }
  return terms;
}

// Enough terms that the first one left out is below 2^-110 of the sum for
// |r| <= pi/4 (and a little beyond, where k was rounded).
constexpr size_t SERIES_TERMS = 16;

// sin r for |r| <= about pi/4: r - r^3/3! + r^5/5! - ...
Wide SineSeries(Wide r) {
  static const std::array<Wide, SERIES_TERMS> terms = Factorials<SERIES_TERMS>(1);
  const Wide r2 = Multiply(r, r);
  Wide sum = terms[SERIES_TERMS - 1];
  for (size_t i = SERIES_TERMS - 1; i-- > 0;) sum = Add(terms[i], Negate(Multiply(sum, r2)));
  return Multiply(sum, r);
}

// cos r for |r| <= about pi/4: 1 - r^2/2! + r^4/4! - ...
Wide CosineSeries(Wide r) {
  static const std::array<Wide, SERIES_TERMS> terms = Factorials<SERIES_TERMS>(0);
  const Wide r2 = Multiply(r, r);
  Wide sum = terms[SERIES_TERMS - 1];
  for (size_t i = SERIES_TERMS - 1; i-- > 0;) sum = Add(terms[i], Negate(Multiply(sum, r2)));
  return sum;
}

// x - k pi/2 with k the nearest whole number to x / (pi/2); quadrant is k mod 4.
Wide Reduce(double x, int& quadrant) {
  const double k = std::nearbyint(x * TWO_OVER_PI);
  Wide r = TwoSum(x, -k * HALF_PI_PARTS[0]);
  for (size_t i = 1; i < sizeof HALF_PI_PARTS / sizeof HALF_PI_PARTS[0]; ++i)
    r = Add(r, Wide{-k * HALF_PI_PARTS[i], 0});
  quadrant = static_cast<int>(static_cast<long long>(k) & 3);
  return r;
}

// The wide number rounded to a double: hi + lo rounded once.
double Rounded(Wide a) { return a.hi + a.lo; }

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x) || std::fabs(x) > MAX_REDUCED) return std::sin(x);
  // sin x lies within half a unit of x: x is the rounded result.
  if (std::fabs(x) < 0x1p-26) return x;
  int quadrant = 0;
  const Wide r = Reduce(x, quadrant);
  switch (quadrant) {
    case 0: return Rounded(SineSeries(r));
    case 1: return Rounded(CosineSeries(r));
    case 2: return Rounded(Negate(SineSeries(r)));
    default: return Rounded(Negate(CosineSeries(r)));
  }
}

double Cos(double x) {
  if (!std::isfinite(x) || std::fabs(x) > MAX_REDUCED) return std::cos(x);
  int quadrant = 0;
  const Wide r = Reduce(x, quadrant);
  switch (quadrant) {
    case 0: return Rounded(CosineSeries(r));
    case 1: return Rounded(Negate(SineSeries(r)));
    case 2: return Rounded(Negate(CosineSeries(r)));
    default: return Rounded(SineSeries(r));
  }
}

namespace {

// The float functions: a polynomial in double of the angle reduced by the
// nearest multiple of pi/2 (the published method of Arm's optimized math
// routines, which Linux's C library uses as well, so its results are these
// to the bit). Its tables: the signs of the quadrants, 2^24 / (pi/2) and
// pi/2, cosine coefficients c0..c4 and sine coefficients s1..s3; the second
// table serves quadrants 2 and 3, with the cosine's signs turned.
struct FloatTable {
  double sign[4], halfPiInverse, halfPi, c0, c1, c2, c3, c4, s1, s2, s3;
};
constexpr FloatTable FLOAT_TABLES[2] = {
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45f306dc9c883p+23, 0x1.921fb54442d18p0, 0x1p0, -0x1.ffffffd0c621cp-2,
     0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45f306dc9c883p+23, 0x1.921fb54442d18p0, -0x1p0, 0x1.ffffffd0c621cp-2,
     -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
};

// The exponent and the top mantissa bits of |x|: the thresholds below are
// compared on these, as the method does.
uint32_t Top12(float x) {
  uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return (bits >> 20) & 0x7ff;
}

// sin (even n) or cos (odd n) of the reduced angle x, x2 = x * x. Each
// a * b + c is one fused step, rounded once, as Linux computes it on
// processors with fused multiply-add (std::fma does it exactly elsewhere).
float FloatPolynomial(double x, double x2, const FloatTable& t, int n) {
  if ((n & 1) == 0) {
    const double x3 = x * x2, s1 = std::fma(x2, t.s3, t.s2), x7 = x3 * x2, s = std::fma(x3, t.s1, x);
    return static_cast<float>(std::fma(x7, s1, s));
  }
  const double x4 = x2 * x2, c2 = std::fma(x2, t.c4, t.c3), c1 = std::fma(x2, t.c1, t.c0), x6 = x4 * x2;
  const double c = std::fma(x4, t.c2, c1);
  return static_cast<float>(std::fma(x6, c2, c));
}

// Beyond this the reduction below loses bits: the double functions serve.
constexpr float FLOAT_REDUCED_LIMIT = 120.0f;

// sin (cosine false) or cos of y.
float FloatSinCos(float y, bool cosine) {
  if (Top12(y) >= Top12(FLOAT_REDUCED_LIMIT) || !std::isfinite(y)) {
    return static_cast<float>(cosine ? Cos(static_cast<double>(y)) : Sin(static_cast<double>(y)));
  }
  double x = y;
  if (Top12(y) < Top12(0x1.921fb6p-1f)) {
    if (Top12(y) < Top12(0x1p-12f)) return cosine ? 1.0f : y;
    return FloatPolynomial(x, x * x, FLOAT_TABLES[0], cosine ? 1 : 0);
  }
  const FloatTable& first = FLOAT_TABLES[0];
  const double scaled = x * first.halfPiInverse;
  const int n = (static_cast<int32_t>(scaled) + 0x800000) >> 24;
  x = std::fma(-static_cast<double>(n), first.halfPi, x);
  const FloatTable& t = FLOAT_TABLES[(n & 2) ? 1 : 0];
  return FloatPolynomial(x * first.sign[n & 3], x * x, t, cosine ? n ^ 1 : n);
}

}  // namespace

float Sin(float x) { return FloatSinCos(x, false); }
float Cos(float x) { return FloatSinCos(x, true); }

namespace {

// atan q for 0 <= q <= 1: three halvings of the angle,
// atan q = 2 atan(q / (1 + sqrt(1 + q^2))), bring q under tan(pi/32), where
// q - q^3/3 + q^5/5 - ... converges fast.
Wide ArcTangent(Wide q) {
  constexpr size_t TERMS = 20;
  static const std::array<Wide, TERMS> terms = [] {
    std::array<Wide, TERMS> t{};
    for (size_t i = 0; i < TERMS; ++i) t[i] = Divide(Wide{1, 0}, Wide{static_cast<double>(2 * i + 1), 0});
    return t;
  }();
  const Wide one{1, 0};
  for (int halving = 0; halving < 3; ++halving)
    q = Divide(q, Add(one, SquareRoot(Add(one, Multiply(q, q)))));
  const Wide q2 = Multiply(q, q);
  Wide sum = terms[TERMS - 1];
  for (size_t i = TERMS - 1; i-- > 0;) sum = Add(terms[i], Negate(Multiply(sum, q2)));
  const Wide angle = Multiply(sum, q);
  return {angle.hi * 8, angle.lo * 8};
}

}  // namespace

double Atan2(double y, double x) {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::atan2(y, x);
  if (y == 0) return std::signbit(x) ? std::copysign(Rounded(PI), y) : y;
  if (x == 0) return std::copysign(Rounded(HALF_PI), y);
  double ax = std::fabs(x), ay = std::fabs(y);
  const bool steep = ay > ax;
  double numerator = steep ? ax : ay, denominator = steep ? ay : ax;
  int exponent = 0;
  std::frexp(denominator, &exponent);
  int numeratorExponent = 0;
  std::frexp(numerator, &numeratorExponent);
  Wide angle;
  if (exponent - numeratorExponent > 600) {
    // q^3/3 is far below a unit in the last place of q: atan q rounds to q.
    angle = Wide{numerator / denominator, 0};
  } else {
    // Scaled by a power of two (exactly) so the products cannot overflow.
    numerator = std::ldexp(numerator, -exponent);
    denominator = std::ldexp(denominator, -exponent);
    angle = ArcTangent(Divide(Wide{numerator, 0}, Wide{denominator, 0}));
  }
  if (steep) angle = Add(HALF_PI, Negate(angle));
  if (x < 0) angle = Add(PI, Negate(angle));
  return std::copysign(Rounded(angle), y);
}

}  // namespace platform
