// An object-layer marker taken off the map while the object it made lives;
// the map puts it back when the object is gone.
#pragma once

struct SpawnRecord {
  int col;
  int row;
  int value;
};
