// endless_record.txt, in the records folder (platform::RecordFolder: beside
// a build's game folder, else the player's data folder): the best endless distance, in
// pixels, as one unsigned decimal number with no line end.
//
// Read at the start of every run: leading white space is skipped and the
// number is read as far as its digits go. A missing file, one that does not
// start with a number (empty, negative, text), or a number no run can reach
// (past the end of the endless map, or too long to hold) reads as 0, and
// the next run's death writes a good one over it. Written, replacing the
// file whole (atomic_file.h), only when a run ends by the player's death;
// a temporary file a killed write left is removed at the next start.
#pragma once

#include <cstdint>
#include <string>

inline const char* const ENDLESS_RECORD_FILE = "endless_record.txt";
// No run gets farther than the endless map is wide: 65535 columns of 32.
constexpr uint32_t MAX_ENDLESS_DISTANCE = 65535u * 32u;

// The best distance the file holds, or 0.
uint32_t ReadEndlessRecord(const std::string& path);
// Keeps the better of the distance and the record the file holds now (read
// again at this moment: another game running at the same time may have
// written a better one since this run began). True when the file holds
// that; on failure the old file stays as it was and the failure is written
// to the debug stream.
bool WriteEndlessRecord(const std::string& path, uint32_t distance);
