// Decodes a WAV (SDL) or MP3 (libmpg123) file whole into the mixer's format:
// 16-bit stereo at 44 100 Hz.
#pragma once

#include <string>

#include "platform/mixer.h"

namespace platform {

// Null when the file cannot be read or is neither a WAV nor an MP3. A file
// with a header and no samples is an empty, silent sound.
Mixer::Pcm DecodeSoundFile(const std::string& path);

}  // namespace platform
