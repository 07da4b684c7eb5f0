// The per-frame trace: one JSON object per flip (JSON Lines), for tests,
// tools and bug reports. Every line has the same fields, in this order:
//
//   f          flip count, from 1
//   ms         the game's millisecond counter after the flip
//   scene      code of the running scene (1 quit ... 7 endless)
//   scroll     [scrollX, scrollY]
//   stage      story stage number, or null
//   stageState, timeLeft, timeLimit, credits
//   lives      lives left in the current mode, or null
//   bossDying, endless
//   map        name of the map in play, or null
//   lock       the camera lock of the map in play, or null
//   player     null, or {x, y, vx, vy, state, life, power, invincible,
//              onGround, facingRight}
//   enemies    [[kind, x, y, life], ...] in enemyList order
//   attacks    [[kind, x, y], ...]
//   items      [[kind, x, y], ...]
//   effects    number of live effects
//   sounds     file names of the sounds started since the previous flip
//   music      {stage: [descriptor, playing], boss: [descriptor, playing]}
//   boxes      [[caption, text], ...] of warning boxes since the previous flip
//
// A field whose part of the game does not exist yet is null. Floats are
// written with nine significant digits, so they read back bit-exact. Fields
// are only ever added, never renamed or given another meaning.
#pragma once

#include <cstdio>
#include <string>

class TraceWriter {
 public:
  explicit TraceWriter(const int& scene) : scene_(scene) {}
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;
  ~TraceWriter();

  bool Open(const std::string& path);
  // Writes the line of the flip that just happened.
  void WriteFrame();

 private:
  const int& scene_;
  std::FILE* file_ = nullptr;
};

// Helpers shared by the trace's field writers.
std::string JsonString(const std::string& text);
std::string JsonFloat(float value);
