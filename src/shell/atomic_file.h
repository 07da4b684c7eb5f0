// Settings and records are replaced whole: the new contents go to a
// temporary file beside the old one, which is flushed to disk and then
// renamed over it. A crash or a full disk leaves either the old file or the
// new one, never half of each.
#pragma once

#include <string>

// True when path now holds exactly contents. On failure the old file is
// left as it was and the temporary file is removed.
bool WriteFileAtomically(const std::string& path, const std::string& contents);
