/*
 * Saves cells as text lines and reads them back in the same order.
 */
#include "cell_list.h"

#include <fstream>
#include <sstream>

namespace art {

bool CellList::Write(const std::vector<Cell>& cells, const std::string& path, std::string* error) {
  // Binary mode keeps '\n' a single byte on every platform.
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    *error = "cannot create " + path;
    return false;
  }
  for (const Cell& c : cells) out << c.name << ' ' << c.x << ' ' << c.y << ' ' << c.w << ' ' << c.h << '\n';
  return static_cast<bool>(out);
}

bool CellList::Read(const std::string& path, std::vector<Cell>* cells, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Cell c;
    // A line without a name and four integers is skipped. Words split at white space, so a name
    // must not contain any.
    if (!(words >> c.name >> c.x >> c.y >> c.w >> c.h)) continue;
    // Cells are appended; what the vector already held stays in front.
    cells->push_back(c);
  }
  return true;
}

}  // namespace art
