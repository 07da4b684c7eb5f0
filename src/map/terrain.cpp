// Terrain collision on the map's layer 2.
//
// Everything is single-precision float, as the bodies' positions are, and
// every cross product is cut to an integer (towards zero) before its sign
// is read: a point less than about one unit of cross product from a line
// counts as lying on it. That slack is what lets touching boxes count as
// meeting, and the bisection counts below are fixed so that a move costs
// the same every frame.
#include <algorithm>
#include <cmath>

#include "map/map.h"
#include "map/object_marker.h"

namespace {

struct Point {
  float x;
  float y;
};

// The sign of a cross product truncated towards zero: |v| < 1 is 0.
// Compared rather than converted, so huge or NaN values cannot overflow.
int TruncatedSign(float v) { return v >= 1.0f ? 1 : (v <= -1.0f ? -1 : 0); }

// Which side of the line through a and b the point p lies on.
int Side(Point a, Point b, Point p) { return TruncatedSign((b.y - p.y) * a.x + (a.y - b.y) * p.x + (p.y - a.y) * b.x); }

// p and q are not strictly on one side of the line through a and b.
bool NotSameSide(Point a, Point b, Point p, Point q) {
  int s1 = Side(a, b, p);
  int s2 = TruncatedSign(a.x * (b.y - q.y) + (a.y - b.y) * q.x + b.x * (q.y - a.y));
  return s1 == 0 || s2 == 0 || (s1 > 0) != (s2 > 0);
}

// Touching counts as meeting.
bool SegmentsMeet(Point p1, Point p2, Point q1, Point q2) {
  if (std::max(q1.x, q2.x) < std::min(p1.x, p2.x) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y) ||
      std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(p1.y, p2.y) < std::min(q1.y, q2.y))
    return false;
  return NotSameSide(p1, p2, q1, q2) && NotSameSide(q1, q2, p1, p2);
}

enum Containment { OUTSIDE = 0, INSIDE = 1, ON_EDGE = -1 };

// A degenerate triangle (three points on one line) holds every point of
// that line: all three orientations are 0.
int PointInTriangle(Point p, Point a, Point b, Point c) {
  int o1 = Side(a, b, p), o2 = Side(b, c, p), o3 = Side(c, a, p);
  if ((o1 > 0 && o2 > 0 && o3 > 0) || (o1 < 0 && o2 < 0 && o3 < 0)) return INSIDE;
  if (o1 * o2 < 0 || o2 * o3 < 0 || o1 * o3 < 0) return OUTSIDE;
  return ON_EDGE;
}

struct Triangle {
  Point a, b, c;
};

bool SegmentMeetsTriangle(Point p, Point q, const Triangle& t) {
  return PointInTriangle(p, t.a, t.b, t.c) != OUTSIDE || PointInTriangle(q, t.a, t.b, t.c) != OUTSIDE ||
         SegmentsMeet(p, q, t.a, t.b) || SegmentsMeet(p, q, t.b, t.c) || SegmentsMeet(p, q, t.c, t.a);
}

bool TrianglesMeet(const Triangle& s, const Triangle& t) {
  for (Point p : {s.a, s.b, s.c})
    if (PointInTriangle(p, t.a, t.b, t.c) == INSIDE) return true;
  for (Point p : {t.a, t.b, t.c})
    if (PointInTriangle(p, s.a, s.b, s.c) == INSIDE) return true;
  const Point se[3][2] = {{s.a, s.b}, {s.b, s.c}, {s.c, s.a}};
  const Point te[3][2] = {{t.a, t.b}, {t.b, t.c}, {t.c, t.a}};
  for (const auto& e : se)
    for (const auto& f : te)
      if (SegmentsMeet(e[0], e[1], f[0], f[1])) return true;
  return false;
}

struct Box {
  float left, top, right, bottom;
};

bool BoxMeetsTriangle(const Box& box, const Triangle& t) {
  const Triangle lower{{box.left, box.top}, {box.left, box.bottom}, {box.right, box.bottom}};
  const Triangle upper{{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}};
  return TrianglesMeet(lower, t) || TrianglesMeet(upper, t);
}

// The area the bottom edge passes over from (left, bottom)-(right, bottom)
// to (L, B)-(R, B), as two triangles.
struct BottomSweep {
  Triangle first, second;
  BottomSweep(float left, float right, float bottom, float L, float R, float B)
      : first{{left, bottom}, {right, bottom}, {L, B}}, second{{R, B}, {right, bottom}, {L, B}} {}
  bool CrossedBy(Point p, Point q) const { return SegmentMeetsTriangle(p, q, first) || SegmentMeetsTriangle(p, q, second); }
};

// A cell range to scan. No body is thousands of cells long; a range that is
// (a stray position) is held to the map and the ring of wall around it, so
// a scan cannot run for minutes.
// Cut is set when cells beyond the map were left out: they are all wall.
struct CellRange {
  int first, last;
  bool cut = false;
  CellRange(int from, int to, int size) : first(from), last(to) {
    constexpr int LONGEST = 4096;
    if (last - first > LONGEST) {
      first = std::clamp(first, -1, size);
      last = std::clamp(last, -1, size);
      cut = first != from || last != to;
    }
  }
};

bool IsStopper(int marker) { return marker >= MARKER_TOP_STOPPER && marker <= MARKER_LEFT_STOPPER; }

constexpr int BODY_FLAGS = HIT_HOLD | HIT_JUMP | HIT_DAMAGE;  // flags that never stop a body
constexpr int DAMAGE_INSET = 6;

}  // namespace

int PixelToCell(float pixels) {
  constexpr float LIMIT = 1073741824.0f;  // 2^30: no int overflow below it
  if (std::isnan(pixels)) return 0;
  if (pixels >= LIMIT) return static_cast<int>(LIMIT) / CHIP_SIZE;
  if (pixels <= -LIMIT) return -static_cast<int>(LIMIT) / CHIP_SIZE;
  return static_cast<int>(pixels) / CHIP_SIZE;
}

int Map::HitTest(float left, float top, float right, float bottom, float dx, float dy) {
  const float L = left + dx, T = top + dy, R = right + dx, B = bottom + dy;
  const Box moved{L, T, R, B};
  const int width = data->GetWidth(), height = data->GetHeight();
  int flags = 0;
  // The side edges are walls; above and below the map the cells read as
  // wall anyway.
  if (L < 0 || R >= static_cast<float>(PixelWidth())) flags |= HIT_BLOCK;

  const CellRange cols(PixelToCell(L), PixelToCell(R), width), rows(PixelToCell(T), PixelToCell(B), height);
  if (cols.cut || rows.cut) flags |= HIT_BLOCK;
  for (int col = cols.first; col <= cols.last; ++col) {
    const float x0 = static_cast<float>(col * CHIP_SIZE), x1 = x0 + CHIP_SIZE;
    for (int row = rows.first; row <= rows.last; ++row) {
      const float y0 = static_cast<float>(row * CHIP_SIZE), y1 = y0 + CHIP_SIZE;
      if (lock && IsStopper(data->GetValue(4, static_cast<uint32_t>(col), static_cast<uint32_t>(row))))
        flags |= HIT_BLOCK;
      const int type = ChipTypeAt(col, row);
      switch (type) {
        case WALL:
          if (L <= x1 && R >= x0 && T <= y1 && B >= y0) flags |= HIT_BLOCK;
          break;
        case UP:
          if (BoxMeetsTriangle(moved, {{x1, y0}, {x1, y1}, {x0, y1}})) flags |= (dx > 0 && B <= y1) ? HIT_SLOPE : HIT_BLOCK;
          break;
        case DOWN:
          if (BoxMeetsTriangle(moved, {{x0, y0}, {x1, y1}, {x0, y1}})) flags |= (dx < 0 && B <= y1) ? HIT_SLOPE : HIT_BLOCK;
          break;
        case HOLD:
        case HOLD_T:
          flags |= HIT_HOLD;
          break;
        case DAMAGE:
        case DAMAGE_T:
          if (L <= x1 - DAMAGE_INSET && R >= x0 + DAMAGE_INSET && T <= y1 - DAMAGE_INSET && B >= y0 + DAMAGE_INSET)
            flags |= type == DAMAGE ? (HIT_DAMAGE | HIT_BLOCK) : HIT_DAMAGE;
          break;
        case CORNER_L:
          if (BoxMeetsTriangle(moved, {{x0, y0}, {x1, y0}, {x0, y1}})) flags |= HIT_BLOCK;
          break;
        case CORNER_R:
          if (BoxMeetsTriangle(moved, {{x0, y0}, {x1, y0}, {x1, y1}})) flags |= HIT_BLOCK;
          break;
        default:
          break;
      }
    }
  }

  // One-way surfaces are crossed by the bottom edge on its way from the old
  // box to the moved one, so the scan covers both boxes as well as the
  // moved box stretched on by the displacement.
  const BottomSweep sweep(left, right, bottom, L, R, B);
  const CellRange sweepCols(std::min(PixelToCell(dx > 0 ? L : L + dx), PixelToCell(std::min(left, L))),
                            std::max(PixelToCell(dx >= 0 ? R + dx : R), PixelToCell(std::max(right, R))), width);
  const CellRange sweepRows(std::min(PixelToCell(dy > 0 ? T : T + dy), PixelToCell(std::min(top, T))),
                            std::max(PixelToCell(dy >= 0 ? B + dy : B), PixelToCell(std::max(bottom, B))), height);
  for (int col = sweepCols.first; col <= sweepCols.last; ++col) {
    const float x0 = static_cast<float>(col * CHIP_SIZE), x1 = x0 + CHIP_SIZE;
    for (int row = sweepRows.first; row <= sweepRows.last; ++row) {
      const float y0 = static_cast<float>(row * CHIP_SIZE), y1 = y0 + CHIP_SIZE;
      const Point topLeft{x0, y0}, topRight{x1, y0};
      switch (ChipTypeAt(col, row)) {
        case JUMP:
          if (dy > 0 && sweep.CrossedBy({x0, y0 + CHIP_SIZE / 2}, {x1, y0 + CHIP_SIZE / 2})) flags |= HIT_JUMP;
          break;
        case WALL_T:
          if (sweep.CrossedBy(topLeft, topRight)) flags |= dy > 0 ? HIT_TOP : (HIT_TOP | HIT_PASS);
          break;
        case UP_T:
          if (sweep.CrossedBy({x0, y1}, topRight)) flags |= dy >= -dx ? HIT_SLOPE_T : HIT_PASS;
          break;
        case DOWN_T:
          if (sweep.CrossedBy(topLeft, {x1, y1})) flags |= dy >= dx ? HIT_SLOPE_T : HIT_PASS;
          break;
        case HOLD_T:
          if (dy == CHIP_SIZE || sweep.CrossedBy(topLeft, topRight)) flags |= dy > 0 ? HIT_TOP : (HIT_TOP | HIT_PASS);
          break;
        default:
          break;
      }
    }
  }
  return flags;
}

int Map::HitTestAt(float x, float y, float offL, float offT, float offR, float offB, float dx, float dy) {
  return HitTest(x + offL, y + offT, x + offR, y + offB, dx, dy);
}

namespace {

// Halves the step between a free move and a stopped one n times; the free
// end is the answer.
template <class Stopped>
Displacement Bisect(Displacement free, Displacement stopped, int n, Stopped isStopped) {
  for (int i = 0; i < n; ++i) {
    const Displacement m{(free.dx + stopped.dx) * 0.5f, (free.dy + stopped.dy) * 0.5f};
    if (isStopped(m))
      stopped = m;
    else
      free = m;
  }
  return free;
}

}  // namespace

Displacement Map::MoveBody(bool& onGround, bool& dropThrough, float left, float top, float right, float bottom,
                           float dx, float dy) {
  auto test = [&](const Displacement& m) { return HitTest(left, top, right, bottom, m.dx, m.dy); };
  const Displacement zero{0.0f, 0.0f};

  if (onGround) {
    dropThrough = false;
    const int h = test({dx, dy});
    if (h & (HIT_SLOPE | HIT_SLOPE_T)) {
      // Climb: a move two thirds as long, lifted by twice its length, then
      // lowered until it just clears the slope.
      const float along = dx * 2.0f / 3.0f;
      Displacement lifted{along, -std::fabs(2.0f * along)};
      lifted = Bisect(lifted, {dx, dy}, 8, [&](const Displacement& m) { return (test(m) & (HIT_SLOPE | HIT_SLOPE_T)) != 0; });
      if (test(lifted) & HIT_BLOCK) lifted = Bisect(zero, lifted, 8, [&](const Displacement& m) { return (test(m) & HIT_BLOCK) != 0; });
      return lifted;
    }
    Displacement m{dx, dy};
    if (h & (HIT_BLOCK | HIT_TOP)) m = Bisect(zero, m, 9, [&](const Displacement& t) { return (test(t) & (HIT_BLOCK | HIT_TOP)) != 0; });
    // Keep the feet on the ground: probe below the box where it will stand,
    // as far down as the step was long and a little more.
    const float shiftedLeft = left + m.dx, shiftedRight = right + m.dx;
    const float probe = std::fabs(m.dx) + 4.0f;
    auto below = [&](float depth) { return HitTest(shiftedLeft, top + m.dy, shiftedRight, bottom + m.dy, 0.0f, depth); };
    if (!(below(probe) & (HIT_BLOCK | HIT_SLOPE | HIT_TOP | HIT_SLOPE_T | HIT_PASS))) {
      onGround = false;
      return {m.dx, 0.0f};
    }
    const Displacement settle =
        Bisect(zero, {0.0f, probe}, 8, [&](const Displacement& t) { return (below(t.dy) & ~BODY_FLAGS) != 0; });
    return {m.dx, m.dy + settle.dy};
  }

  const int h = test({dx, dy});
  if (dropThrough && !(h & (HIT_TOP | HIT_SLOPE_T | HIT_PASS)))
    dropThrough = false;
  else if (!dropThrough && (h & HIT_PASS))
    dropThrough = true;
  const int stopping = dropThrough ? (HIT_BLOCK | HIT_SLOPE) : ~BODY_FLAGS;
  auto stopped = [&](const Displacement& m) { return (test(m) & stopping) != 0; };

  if (stopped({dx, 0.0f})) dx = Bisect(zero, {dx, 0.0f}, 9, stopped).dx;
  if (!stopped({dx, dy})) return {dx, dy};
  if (dy > 0) onGround = true;
  return Bisect(zero, {dx, dy}, 9, stopped);
}

Displacement Map::MoveBodyAt(bool& onGround, bool& dropThrough, float x, float y, float offL, float offT, float offR,
                             float offB, float dx, float dy) {
  return MoveBody(onGround, dropThrough, x + offL, y + offT, x + offR, y + offB, dx, dy);
}

void Map::StartJumperAnims(float left, float right, float bottom, float dx, float dy) {
  const float L = left + dx, R = right + dx, B = bottom + dy;
  const BottomSweep sweep(left, right, bottom, L, R, B);
  const CellRange cols(PixelToCell(std::min(left, L)), PixelToCell(std::max(right, R)), data->GetWidth());
  const CellRange rows(PixelToCell(std::min(bottom, B)), PixelToCell(std::max(bottom, B)), data->GetHeight());
  for (int col = cols.first; col <= cols.last; ++col) {
    const float x0 = static_cast<float>(col * CHIP_SIZE), x1 = x0 + CHIP_SIZE;
    for (int row = rows.first; row <= rows.last; ++row) {
      const int value = data->GetValue(2, static_cast<uint32_t>(col), static_cast<uint32_t>(row));
      if (value == -1 || GetChipType(value, frame) != JUMP) continue;
      const float middle = static_cast<float>(row * CHIP_SIZE + CHIP_SIZE / 2);
      if (sweep.CrossedBy({x0, middle}, {x1, middle})) jumpers.push_back({col, row, 0});
    }
  }
}
