// The stage title card, shown before a stage starts and after a continue:
// "STAGE n" over the extra-life icon and the lives left, faded in, held for
// two seconds and faded out. Blocking, with its own draw-and-flip loop; a
// closed window (or Escape) cuts the fades short.
#pragma once

#include <string>

// The card's title, "STAGE " and the stage as one digit.
std::string StageTitleText(int stage);
void ShowStageTitle(int stage, int lives);
