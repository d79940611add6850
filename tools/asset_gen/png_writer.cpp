/*
 * Encodes an image as an 8-bit RGBA PNG with libpng. write_png() refuses empty images and passes
 * encode() to replace_file() as a callback, which supplies the open file and receives the success
 * flag.
 */
#include "tools/asset_gen/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "engine/log/log.h"
#include "tools/asset_gen/replace_file.h"

namespace asset_gen {
namespace {

bool encode(const Image& image, std::FILE* file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const std::vector<std::uint8_t> rgba = image.to_rgba8();
  // These pointers borrow from `rgba`, which must stay alive and unresized until the rows are
  // written. At width 100, row 2 starts at byte 800.
  std::vector<png_const_bytep> rows(static_cast<size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y)
    rows[static_cast<size_t>(y)] = rgba.data() + static_cast<size_t>(y) * image.width() * 4;
  // libpng reports errors by longjmp; nothing with a destructor is created past this point.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // Level 6 costs twice the time of 3 for a few percent; the art is rebuilt often.
  png_set_compression_level(png, 3);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const Image& image, const std::filesystem::path& path) {
  // Returning before replace_file() means an empty image does not touch the destination.
  if (image.width() <= 0 || image.height() <= 0) {
    engine::log::error("asset_gen: empty picture for " + path.string());
    return false;
  }
  return replace_file(path, [&](std::FILE* file) { return encode(image, file); });
}

}  // namespace asset_gen
