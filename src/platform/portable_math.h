// The game's sine, cosine and arc tangent, the same to the last bit on every
// platform. The C libraries differ there (Windows' sometimes by a hundred
// units in the last place near a zero of the sine), and a bit of an angle
// moves an enemy a bit, which a replay of many frames turns into another
// fight. The double forms give the exactly rounded result (computed with
// about 100 bits), which Linux's C library gives too but for rare ties, far
// too rare to move a float position; the float forms are Linux's own
// method.
#pragma once

namespace platform {

// Radians. Angles beyond a million radians (none the game turns) and
// non-finite ones fall back to the C library's functions.
double Sin(double x);
double Cos(double x);
// The angle of (x, y) from the positive x axis, -pi..pi, with the C
// library's signed zeros and limits.
double Atan2(double y, double x);
// The float forms, for angles kept as float: for |x| < 120 the same bits
// as Linux's sinf and cosf (checked for every such float), beyond that
// the double forms rounded to float.
float Sin(float x);
float Cos(float x);

}  // namespace platform
