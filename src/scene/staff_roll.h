// The staff roll of the ending: lines at fixed offsets from an origin that
// rises a pixel a frame (two while the fast-forward button is held), until
// the last line reaches the middle of the screen.
#pragma once

struct StaffLine {
  int offset;       // from the origin to the line's top
  const char* text;
  bool centredOnLine;  // drawn 12 pixels higher, centred on its offset
};

// The roll's lines, top to bottom.
extern const StaffLine STAFF_LINES[];
extern const int STAFF_LINE_COUNT;

// The roll; false once the window is closed (or Escape is down).
bool StaffRoll();
