// The cells of a sheet: named rectangles in the order the game numbers them.
//
// Cells file format (written beside each built sheet, read by the overview):
//   name x y w h
// one cell a line, in order; the line number (from 0) is the cell's index.
#pragma once

#include <string>
#include <vector>

namespace art {

struct Cell {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
};

class CellList {
 public:
  static bool Write(const std::vector<Cell>& cells, const std::string& path, std::string* error);
  static bool Read(const std::string& path, std::vector<Cell>* cells, std::string* error);
};

}  // namespace art
