/*
 * Moves pictures between Image and PNG files, as 8-bit RGBA both ways. Write uses libpng's classic
 * interface, which reports errors by jumping back to a setjmp point, and Read the simplified one,
 * which returns zero on failure. Both then fill in error and return false, and they share no
 * state.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace art {

namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

bool PngFile::Write(const Image& image, const std::string& path, std::string* error) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    *error = "cannot create " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    *error = "libpng could not start";
    return false;
  }
  // Made before setjmp and not resized after it, so a jump back skips no destructor and leaves the
  // vector intact.
  std::vector<png_bytep> rows(image.Height());
  // libpng comes back here when a later call fails; FileCloser closes the file on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *error = "libpng failed writing " + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, 9);
  // Unfiltered rows: our flat-coloured sheets come out smaller than with
  // libpng's adaptive filters and decode in about half the time, which the
  // game pays at every start.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, image.Width(), image.Height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const auto* base = reinterpret_cast<const png_byte*>(image.Pixels().data());
  // One pointer per row, each Width() * 4 bytes after the last. The cast only suits libpng's
  // non-const signature.
  for (int y = 0; y < image.Height(); ++y)
    rows[y] = const_cast<png_bytep>(base + static_cast<size_t>(y) * image.Width() * 4);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The caller's image is assigned only after a full decode, so a failure leaves it unchanged.
bool PngFile::Read(const std::string& path, Image* image, std::string* error) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    *error = "cannot read " + path + ": " + img.message;
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it; libpng converts
  // palette and grey files to this format.
  img.format = PNG_FORMAT_RGBA;
  Image out(img.width, img.height);
  std::vector<png_byte> buffer(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buffer.data(), 0, nullptr)) {
    *error = "cannot decode " + path + ": " + img.message;
    png_image_free(&img);
    return false;
  }
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      const png_byte* p = &buffer[(static_cast<size_t>(y) * out.Width() + x) * 4];
      out.Set(x, y, Colour{p[0], p[1], p[2], p[3]});
    }
  *image = std::move(out);
  return true;
}

}  // namespace art
