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
//   menu       cursor of the title menu (0-3) or of the options screen
//              (row 0-12) on show, or null
//   options    null, or while the options screen shows its edited copy:
//              {scale (0 full screen), creditsSetting, device, codes[7],
//              kinds[7], capturing[7]}
//   input      the bindings in use and the held counts of the seven
//              buttons: {device, codes[7], kinds[7], held[7]}
//   window     the window scale applied, 0 for full screen
//   screen     the blocking screen whose flip this is: "stageTitle",
//              "results", "finalResults", "pause", "continue"; or null
//   choice     the continue prompt's selection while it shows (0 YES,
//              1 NO), or null
//   volume     {stage, boss}: each music slot's sound volume (0-255), null
//              while the slot holds none
//   ending     null, or what the ending shows: {part "scene", number 1-13,
//              caption, letterbox [top, bottom]}, {part "card", number 1-4,
//              caption} or {part "roll", origin}
//   run        null, or while an endless run goes on: {ready, distance,
//              best (pixels), level, section, leftLimit, safePoint [x, y],
//              countdown, interval [min, max], spawned (the kind of the
//              last spawn, -1 before the first), blocks (the last endless
//              block built), held (markers waiting to be put back)}
//   records    [highRecord, lastRecord]: the endless distances the game
//              over screen shows, in display units
//
// A field whose part of the game does not exist yet is null. Floats are
// written with nine significant digits, so they read back bit-exact. Every
// line is valid JSON in UTF-8: a byte of a string (a damaged file's map name
// or box text) that is not part of well-formed UTF-8 is written as \u00XX.
// Fields are only ever added, never renamed or given another meaning.
#pragma once

#include <cstdio>
#include <string>

class Input;

class TraceWriter {
 public:
  explicit TraceWriter(const int& scene) : scene_(scene) {}
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;
  ~TraceWriter();

  bool Open(const std::string& path);
  // Writes the line of the flip that just happened. A line that cannot be
  // written (a full disk) ends the run as a failed one (platform::FailOutput).
  void WriteFrame();
  // The input object whose bindings and held counts the trace shows.
  void WatchInput(const Input* input) { input_ = input; }

 private:
  const int& scene_;
  std::FILE* file_ = nullptr;
  std::string path_;
  const Input* input_ = nullptr;
};

// Helpers shared by the trace's field writers.
std::string JsonString(const std::string& text);
std::string JsonFloat(float value);
