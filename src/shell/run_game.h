// The whole game run, from the platform's start to quitting, for the
// executable and for tools that play the game (tools/replay).
#pragma once

#include "shell/command_line.h"

// Runs the game with these options from the current folder, which holds
// the game's data. Returns the process's exit status.
int RunGame(const LaunchOptions& options);
