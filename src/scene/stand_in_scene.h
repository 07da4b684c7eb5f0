#pragma once

#include "input/input.h"

// Stands in for the ending scene until it is built: one
// blank frame (so the trace shows the scene was reached), then back to the
// title. 1 when the window is closed or Escape is down.
int StandInScene(Input& input);
