// libpng's simplified interface reads any PNG into 8-bit BGRA in memory
// order, which is SDL's ARGB8888 on the little-endian machines the game runs
// on, so a picture needs no second conversion before it becomes a texture.
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/game_files.h"

namespace platform {

SDL_Surface* LoadPng(const std::string& path, int maxSide) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // Read whole first: a picture may come from a data archive.
  const std::optional<std::string> bytes = ReadGameFile(path);
  if (!bytes || !png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) return nullptr;
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
      image.height > static_cast<png_uint_32>(maxSide)) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                        static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    png_image_free(&image);
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
    png_image_free(&image);
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool SavePng(const SDL_Surface* surface, const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface->w);
  image.height = static_cast<png_uint_32>(surface->h);
  if (surface->format->format == SDL_PIXELFORMAT_RGB24)
    image.format = PNG_FORMAT_RGB;
  else if (surface->format->format == SDL_PIXELFORMAT_ARGB8888)
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  else
    return false;
  return png_image_write_to_file(&image, path.c_str(), 0, surface->pixels, surface->pitch, nullptr) != 0;
}

}  // namespace platform
