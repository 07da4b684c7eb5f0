// The ending (scene 6), after stage 4 is cleared: the monsters one by one,
// each live on a small map between letterbox bars with its name rising
// into the lower bar, the four bosses as cards, the staff roll, and the
// final results. It runs its own frame loops and reads the fast-forward
// button (pad 1's second button, the keyboard included) straight from the
// platform. A closed window (or Escape) ends it at once.
#pragma once

// What the ending shows now, for the trace (null outside the ending).
struct EndingProgress {
  enum Part { NONE, SCENE, CARD, ROLL };
  int part = NONE;
  int number = 0;               // the monster scene (1-13) or boss card (1-4)
  const char* caption = nullptr;
  int top = 0, bottom = 0;      // the letterbox lines of a monster scene
  int origin = 0;               // the staff roll's origin
};
extern EndingProgress endingProgress;

// Asks for the ending's pictures and music to be decoded during the next
// wait (the pause after stage 4 is cleared), so no scene of it stalls.
void PrepareEnding();
// Scene 6; returns 2 (the title).
int RunEnding();
// Everything up to and including the staff roll. False once the window is
// closed (or Escape is down), which cuts the rest short.
bool PlayEnding();
// A monster scene on its map; the warm-up one moves its monsters 100
// frames before it opens, the bees one adds the three scripted bees first.
bool EndingScene(const char* map, const char* caption);
bool EndingSceneWarmUp();
bool EndingSceneBees();
bool BossCard(int image, const char* name);

// While held, the letterboxed scenes draw every second frame and the
// cards and the roll move twice as far.
bool FastForward();
