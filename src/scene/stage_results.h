// The results after a cleared stage: the stage's clear time counted second
// by second into the total time. Stages 1-3 show them on black; the final
// results after stage 4 show them under the game over picture with the
// ending's music. Blocking, with their own draw-and-flip loops; a closed
// window (or Escape) cuts the animation short, the fixed waits remain.
#pragma once

#include <string>

// "CLEAR TIME " or "TOTAL TIME " with the seconds padded to four digits.
std::string ResultsTimeText(const char* label, int seconds);

// `clearTime` seconds of stage `stage`, counted into `totalBefore`, the
// total time without this stage.
void ShowStageResults(int stage, int clearTime, int totalBefore);
void ShowFinalResults(int clearTime, int totalBefore);
