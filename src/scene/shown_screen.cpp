/*
 * Holds the globals that tell which blocking screen and choice are showing, and maps a screen's
 * number to its trace name.
 */
#include "scene/shown_screen.h"

int shownScreen = SCREEN_NONE;
int shownChoice = -1;

const char* BlockingScreenName(int screen) {
  switch (screen) {
    case SCREEN_STAGE_TITLE:
      return "stageTitle";
    case SCREEN_RESULTS:
      return "results";
    case SCREEN_FINAL_RESULTS:
      return "finalResults";
    case SCREEN_PAUSE:
      return "pause";
    case SCREEN_CONTINUE:
      return "continue";
    default:
      return nullptr;
  }
}
