/*
 * Renders a frame as UTF-8 text, as hexadecimal colour digits or as a PNG image. TextDump and
 * AttrDump only build strings, which WriteWholeFile puts on disk, while WritePng expands the
 * palette pixels and hands them to WritePngPixels. The writing functions report failure as a
 * returned message, with an empty string for success.
 */
#include "host/headless/screen_dumps.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/cp437.h"

namespace qd {

std::string TextDump(const Frame& frame) {
  std::string dump;
  std::string row(kTextColumns, ' ');
  for (int r = 1; r <= kTextRows; ++r) {
    for (int column = 1; column <= kTextColumns; ++column) {
      // CellAt counts columns from 1, the string from 0.
      row[static_cast<size_t>(column - 1)] = static_cast<char>(frame.CellAt(r, column).ch);
    }
    dump += Cp437ToUtf8(row);
    dump += '\n';
  }
  return dump;
}

std::string AttrDump(const Frame& frame) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string dump;
  dump.reserve(kTextRows * (2 * kTextColumns + 1));
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const Cell& cell = frame.CellAt(row, column);
      // Foreground comes first: foreground 14 on background 1 gives "E1". The mask keeps the index
      // within the 16 digits.
      dump += kHex[cell.fg & 0xF];
      dump += kHex[cell.bg & 0xF];
    }
    dump += '\n';
  }
  return dump;
}

std::string WritePng(const Frame& frame, const std::string& path) {
  if (!frame.pixels) return "no screen to write to " + path;
  std::vector<uint8_t> rgb(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3);
  for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
    // A pixel is a palette index of which only the low four bits count, so 17 picks entry 1.
    const Rgb& c = frame.palette[frame.pixels[i] & 0xF];
    rgb[3 * i] = c.r;
    rgb[3 * i + 1] = c.g;
    rgb[3 * i + 2] = c.b;
  }
  return WritePngPixels(rgb.data(), kScreenWidth, kScreenHeight, 3, path);
}

std::string WritePngPixels(const uint8_t* pixels, int width, int height, int channels,
                           const std::string& path) {
  png_image image;
  // libpng expects the unused fields to be zero and the version set before the call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr)) {
    std::string message = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return message;
  }
  return {};
}

std::string WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "cannot write " + path + ": " + std::strerror(errno);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result matters because buffered bytes may fail to reach the disk only then.
  ok = std::fclose(f) == 0 && ok;
  return ok ? std::string() : "cannot write " + path;
}

}  // namespace qd
