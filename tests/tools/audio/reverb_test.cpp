// The room: a tail that dies away, and on a loop a tail that wraps round.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_constants.h"
#include "reverb.h"
#include "stereo_buffer.h"

namespace {

double Energy(const StereoBuffer& b, int64_t from, int64_t to) {
  double e = 0.0;
  for (int64_t t = from; t < to; ++t) e += b.Left(t) * b.Left(t) + b.Right(t) * b.Right(t);
  return e;
}

}  // namespace

TEST(Reverb, AnImpulseRingsAndDiesAwayFasterInASmallerRoom) {
  const int64_t second = SAMPLE_RATE;
  double lastSecond[2];
  for (int big = 0; big < 2; ++big) {
    StereoBuffer send(6 * second, false), out(6 * second, false);
    send.Add(0, 1.0f, 1.0f);
    Reverb(big ? 0.9 : 0.3, 0.5, 1.0).Apply(send, out);
    double first = Energy(out, 0, second);
    lastSecond[big] = Energy(out, 5 * second, 6 * second);
    EXPECT_GT(first, 0.0);
    EXPECT_LT(lastSecond[big], first * 1e-3) << "the tail must die away";
    EXPECT_GT(Energy(out, second / 10, second / 5), 0.0) << "the room answers after the hit";
  }
  EXPECT_GT(lastSecond[1], lastSecond[0] * 10.0);
}

TEST(Reverb, OnALoopTheTailOfTheEndRingsIntoTheStart) {
  const int64_t n = 4 * SAMPLE_RATE;
  StereoBuffer send(n, true), out(n, true);
  send.Add(n - 100, 1.0f, 1.0f);  // a hit just before the loop ends
  Reverb(0.8, 0.5, 1.0).Apply(send, out);
  // Nothing is sent in the first second, yet the room sounds there.
  EXPECT_GT(Energy(out, 0, SAMPLE_RATE / 2), 1e-6);
  // And the answer is the same as that of a straight run through the seam.
  StereoBuffer straightSend(2 * n, false), straightOut(2 * n, false);
  straightSend.Add(n - 100, 1.0f, 1.0f);
  Reverb(0.8, 0.5, 1.0).Apply(straightSend, straightOut);
  for (int64_t t = 0; t < SAMPLE_RATE; t += 97) {
    EXPECT_NEAR(out.Left(t), straightOut.Left(n + t), 1e-6) << t;
  }
}
