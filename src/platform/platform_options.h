// How the platform runs: chosen once from the command line, before Init.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace platform {

struct PlatformOptions {
  // No window, no audio device: drawing goes to an off-screen surface and the
  // millisecond clock only moves when the game flips or waits.
  bool headless = false;
  // With headless: pixels are only rasterised on the flips listed in shots.
  bool noRender = false;
  // Device input comes from this replay file instead of the devices.
  std::string replayPath;
  // The device input of this run is written here as a replay.
  std::string recordPath;
  // Seeds the random generators; otherwise the replay's seed, otherwise the
  // clock (1 in headless runs, which must be repeatable).
  std::optional<uint32_t> seed;
  // Ends the run after this many flips, as if the window had been closed. 0: no limit.
  int frames = 0;
  // Flip numbers (from 1) whose back buffer is written to shotDir/frame-NNNNNN.png.
  std::set<int> shots;
  std::string shotDir = ".";
};

}  // namespace platform
