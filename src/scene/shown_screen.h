// Which blocking screen is on show, for the trace: the stage title card,
// the results, the pause and the continue prompt draw and flip inside a
// scene frame, and the trace names them on the flips they make.
#pragma once

enum BlockingScreen {
  SCREEN_NONE = 0,
  SCREEN_STAGE_TITLE,
  SCREEN_RESULTS,
  SCREEN_FINAL_RESULTS,
  SCREEN_PAUSE,
  SCREEN_CONTINUE,
};

extern int shownScreen;
// The continue prompt's selection while it shows: 0 YES, 1 NO; else -1.
extern int shownChoice;

// The trace's word for a screen, or null for SCREEN_NONE.
const char* BlockingScreenName(int screen);

// Names a screen for as long as it lives.
class ShownScreen {
 public:
  explicit ShownScreen(int screen) : previous_(shownScreen) { shownScreen = screen; }
  ShownScreen(const ShownScreen&) = delete;
  ShownScreen& operator=(const ShownScreen&) = delete;
  ~ShownScreen() { shownScreen = previous_; }

 private:
  int previous_;
};
