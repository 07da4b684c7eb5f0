// PNG pictures in and out, on libpng: the game's pictures are PNG files, and
// so are its screenshots.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// The picture as a new ARGB8888 surface (palettes, grey and 16-bit channels
// converted), or null when the file cannot be read or either side is over
// maxSide.
SDL_Surface* LoadPng(const std::string& path, int maxSide);
// Writes an RGB24 or ARGB8888 surface as a PNG. False when the file could not
// be written whole.
bool SavePng(const SDL_Surface* surface, const std::string& path);

}  // namespace platform
