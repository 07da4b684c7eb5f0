// Entry point: the command line, then the game run from its folder.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "platform/replay.h"
#include "shell/command_line.h"
#include "shell/debug_stream.h"
#include "shell/run_game.h"

namespace {

// 2 is a bad command line, 3 an output that could not be written.
constexpr int EXIT_NO_DATA = 4;

}  // namespace

int main(int argc, char** argv) {
  platform::ConnectTerminal();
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
  if (platform::GameFolder().empty()) {
    platform::ShowStartupError(
        "the game's data (enemy.lua, img, map, ...) is neither beside the program nor where it was installed; "
        "KAVUN_DATA_DIR can name its folder",
        options.platform.headless);
    return EXIT_NO_DATA;
  }
  // The developers' diagnostics (the debugger output, and what the game
  // writes to standard output) are for those who ask for them.
  const char* debugVariable = std::getenv("KAVUN_DEBUG");
  platform::SetDebugOutput(options.debug || (debugVariable && *debugVariable && std::string(debugVariable) != "0"));
  DebugStreambuf debugger;
  std::streambuf* terminal = std::cout.rdbuf(&debugger);
  // Every loose file of the game is read from the game folder.
  platform::EnterGameFolder();
  const int status = RunGame(options);
  std::cout.rdbuf(terminal);
  return status;
}
