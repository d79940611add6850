/*
 * Saves a block of RGBA8 pixels as a PNG file. write_png checks the frame, makes the parent
 * directories, opens the file and passes the open stream to encode, which drives libpng row by
 * row. When encoding or the final flush fails, the file is closed and then removed.
 */
#include "engine/render/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/log/log.h"

namespace engine {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// libpng reports errors by longjmp; keep that inside one function with no C++ objects that
// need unwinding between setjmp and the calls.
bool encode(std::FILE* file, const std::uint8_t* rgba, int width, int height, int pitch) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // An error in a libpng call below jumps back here with a nonzero result, so both structs are
  // freed on this one path. They are set before setjmp and not changed until the end, which keeps
  // their values defined after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgba + static_cast<std::ptrdiff_t>(y) * pitch));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const std::filesystem::path& path, const std::uint8_t* rgba, int width, int height,
               int pitch) {
  // Rows may carry padding, so pitch can be larger than width * 4; a width of 100 needs at least
  // 400.
  if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) {
    log::error("screenshot not written: the frame is empty");
    return false;
  }
  std::error_code ec;
  // The result in ec is not tested: if the directory is missing, fopen fails and reports it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "wb"));
  if (!file) {
    log::error("screenshot not written: cannot open " + path.string());
    return false;
  }
  if (!encode(file.get(), rgba, width, height, pitch)) {
    log::error("screenshot not written: PNG encoding failed for " + path.string());
    // Closed before the removal, since Windows refuses to delete an open file.
    file.reset();
    std::filesystem::remove(path, ec);
    return false;
  }
  // Pushes out what stdio still buffers, so that a full disk can be reported here.
  if (std::fflush(file.get()) != 0) {
    log::error("screenshot not written: could not finish " + path.string());
    file.reset();
    std::filesystem::remove(path, ec);
    return false;
  }
  return true;
}

}  // namespace engine
