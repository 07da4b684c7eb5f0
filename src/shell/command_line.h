// The game's command-line options. Without any the game runs as players
// know it; the rest serve tests, tools and players who share replays:
//   --headless          no window, no audio device, virtual clock
//   --no-render         with --headless: rasterise only the flips of --shots
//   --replay FILE       device input from a replay file
//   --record FILE       write this run's device input as a replay
//   --seed N            seed the random generators
//   --frames N          end the run after N flips, as if the window closed
//   --trace FILE        one JSON object per flip (see trace_writer.h)
//   --shots F1,F2,...   write the back buffer at those flips ...
//   --shot-dir DIR      ... as DIR/frame-NNNNNN.png
//   --stage N           start in story mode at stage N (1-4) instead of the title
//   --debug             developer diagnostics on standard error (also KAVUN_DEBUG)
//   --help, --version   print the options or the version and exit
#pragma once

#include <string>

#include "platform/platform_options.h"

struct LaunchOptions {
  platform::PlatformOptions platform;
  std::string tracePath;
  // 0: the game opens on the title; 1-4: straight into story mode at that stage.
  int startStage = 0;
  // --debug: the debugger output (script errors, stack dumps, slow frames)
  // reaches standard error; without it a player's terminal stays quiet.
  bool debug = false;
  // --help or --version: print HelpText() or VersionText() and start nothing.
  bool help = false;
  bool version = false;
};

std::string HelpText();
std::string VersionText();

// False with a message in error for an unknown option or a bad value.
bool ParseCommandLine(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
