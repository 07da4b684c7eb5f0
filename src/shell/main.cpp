// Entry point: the command line, then the game run from its folder.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/replay.h"
#include "shell/command_line.h"
#include "shell/run_game.h"

int main(int argc, char** argv) {
  LaunchOptions options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "kavun: %s\n", error.c_str());
    return 2;
  }
  if (options.help || options.version) {
    std::fputs(options.help ? HelpText().c_str() : VersionText().c_str(), stdout);
    return 0;
  }
  // A malformed replay is refused before the game starts, as a bad option.
  if (!options.platform.replayPath.empty() && !platform::Replay::Load(options.platform.replayPath, error)) {
    std::fprintf(stderr, "kavun: %s\n", error.c_str());
    return 2;
  }
  // Every loose file of the game is read from the game folder.
  platform::EnterGameFolder();
  return RunGame(options);
}
