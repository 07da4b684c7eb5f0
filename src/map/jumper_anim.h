// A jumper cell whose bounce animation is running; frame counts the frames
// shown so far, from 0.
#pragma once

struct JumperAnim {
  int col;
  int row;
  int frame;
};
