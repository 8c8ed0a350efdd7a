/*
 * Decodes a PNG file into packed RGB bytes through libpng's simplified API, taking the size from
 * the file's header.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstring>

namespace qd::test {

bool ReadPng(const std::string& path, RgbImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // The format must be set before PNG_IMAGE_SIZE, which derives the bytes per pixel from it.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace qd::test
