// Prints an FMF file back as a map source (map_source.h), so a built or
// damaged map can be read, compared and even rebuilt: every layer gets its
// own legend, taking the chipset's and the markers' characters where they
// are known. A value past the end of a short data block shows as '?' with
// the legend value -1 (which does not rebuild).
#pragma once

#include <map>
#include <string>

namespace maptool {

class ChipList;

struct DumpOptions {
  const ChipList* chips = nullptr;                 // characters of the drawn layers
  const std::map<char, int>* markers = nullptr;    // characters of the object layer
  const std::string* metadata = nullptr;           // the map's metadata file text
};

// False with a reason for a file that is not FMF at all.
bool DumpFmf(const std::string& bytes, const DumpOptions& options, std::string* out, std::string* error);

}  // namespace maptool
