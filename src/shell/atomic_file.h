// Settings and records are replaced whole: the new contents go to a
// temporary file beside the old one (NAME.tmpPID), which is flushed to disk
// and then renamed over it, and the folder is synced so the rename itself
// survives a power cut. A crash or a full disk leaves either the old file or
// the new one, never half of each; a kill between the steps can leave the
// temporary file behind, which RemoveStaleTemporaries clears at start-up.
#pragma once

#include <functional>
#include <string>

// True when path now holds exactly contents. On failure the old file is
// left as it was and the temporary file is removed.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

// Removes the temporary files of path left by writes whose process is gone
// (killed between the steps); a write of a game still running is left be.
void RemoveStaleTemporaries(const std::string& path);

// The steps of WriteFileAtomically, in order. Tests stop the process at
// each (SetAtomicWriteObserver) to see that the file is whole whatever the
// moment of a kill.
enum AtomicWriteStep {
  WRITE_TEMP_OPENED,
  WRITE_HALF_WRITTEN,
  WRITE_ALL_WRITTEN,
  WRITE_FLUSHED,
  WRITE_SYNCED,
  WRITE_CLOSED,
  WRITE_RENAMED,
  WRITE_FOLDER_SYNCED,
  WRITE_STEP_COUNT
};
// Called after each step of every write until replaced; empty by default.
void SetAtomicWriteObserver(std::function<void(AtomicWriteStep)> observer);
