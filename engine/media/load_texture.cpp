/*
 * Turns encoded picture bytes into an RGBA texture. The leading bytes select a decoder, which
 * reads the dimensions, checks them against the limit and only then allocates the pixels and fills
 * them. Loading from a file reads it whole into memory and continues along the same path, so both
 * entry points accept the same pictures. A null result means no texture was produced.
 */
#include "engine/media/load_texture.h"

#include <png.h>
#include <turbojpeg.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/log/log.h"

namespace engine {
namespace {

// Pictures larger than this are refused: a corrupt header must not make us allocate gigabytes.
constexpr int kMaxSide = 16384;

enum class ImageKind { Unknown, Png, Jpeg, WebP };

// Each length test comes before its comparison, so empty or short input ends as Unknown without
// reading past the end. For WebP, bytes 4 to 7 hold the RIFF chunk size and are skipped.
ImageKind sniff(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= sizeof kPng && std::memcmp(b.data(), kPng, sizeof kPng) == 0) {
    return ImageKind::Png;
  }
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageKind::Jpeg;
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
      std::memcmp(b.data() + 8, "WEBP", 4) == 0) {
    return ImageKind::WebP;
  }
  return ImageKind::Unknown;
}

// At the limit a picture needs 16384 * 16384 * 4 bytes, which is 1 GiB, and its row stride of
// 65536 still fits an int. An unsigned header value too big for int turns negative in the callers'
// casts and is refused here as well.
bool size_ok(int w, int h) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
}

void fail(const std::string& name, std::string_view why) {
  log::error("texture '" + name + "': " + std::string(why));
}

// Callers must have passed size_ok first. The sides are widened before multiplying, so the byte
// count is not computed in int.
std::shared_ptr<Texture> make(std::string name, int w, int h) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = w;
  t->height = h;
  t->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  return t;
}

std::shared_ptr<Texture> decode_png(std::span<const std::uint8_t> b, std::string name) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, b.data(), b.size())) {
    fail(name, std::string("broken PNG: ") + image.message);
    return nullptr;
  }
  if (!size_ok(static_cast<int>(image.width), static_cast<int>(image.height))) {
    png_image_free(&image);
    fail(name, "PNG size out of range");
    return nullptr;
  }
  // Set between reading the header and finishing the read, this makes libpng convert palette, grey
  // or 16-bit pictures to the four bytes per pixel that make allocates.
  image.format = PNG_FORMAT_RGBA;
  // The name moves into the texture here, so later failures must take it from t->name.
  auto t = make(std::move(name), static_cast<int>(image.width), static_cast<int>(image.height));
  // A row stride of 0 asks for tightly packed rows, top row first, which is the layout Texture
  // promises.
  if (!png_image_finish_read(&image, nullptr, t->rgba.data(), 0, nullptr)) {
    fail(t->name, std::string("broken PNG: ") + image.message);
    png_image_free(&image);
    return nullptr;
  }
  return t;
}

std::shared_ptr<Texture> decode_jpeg(std::span<const std::uint8_t> b, std::string name) {
  tjhandle handle = tjInitDecompress();
  if (handle == nullptr) {
    fail(name, "JPEG decoder unavailable");
    return nullptr;
  }
  // unsigned long has 32 bits on some platforms, where the casts below would otherwise cut the
  // length short.
  if (b.size() > std::numeric_limits<unsigned long>::max()) {
    tjDestroy(handle);
    fail(name, "JPEG too large");
    return nullptr;
  }
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(handle, b.data(), static_cast<unsigned long>(b.size()), &w, &h, &subsamp,
                          &colorspace) != 0 ||
      !size_ok(w, h)) {
    // The error text is fetched before tjDestroy because it belongs to the handle.
    fail(name, std::string("broken JPEG header: ") + tjGetErrorStr2(handle));
    tjDestroy(handle);
    return nullptr;
  }
  auto t = make(std::move(name), w, h);
  // A truncated JPEG decodes with a warning and grey rows; callers still get a usable picture.
  if (tjDecompress2(handle, b.data(), static_cast<unsigned long>(b.size()), t->rgba.data(), w, 0, h,
                    TJPF_RGBA, TJFLAG_ACCURATEDCT) != 0) {
    if (tjGetErrorCode(handle) != TJERR_WARNING) {
      fail(t->name, std::string("broken JPEG: ") + tjGetErrorStr2(handle));
      tjDestroy(handle);
      return nullptr;
    }
    log::warning("texture '" + t->name + "': JPEG decoded with damage: " + tjGetErrorStr2(handle));
  }
  tjDestroy(handle);
  return t;
}

// An animated WebP used as a still picture shows its first frame.
std::shared_ptr<Texture> decode_first_animated_frame(std::span<const std::uint8_t> b,
                                                     std::string name) {
  // WebPData only points at the caller's bytes, so they must stay alive until the decoder is
  // deleted.
  WebPData data{b.data(), b.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return nullptr;
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
  if (dec == nullptr) {
    fail(name, "broken WebP");
    return nullptr;
  }
  WebPAnimInfo info;
  std::shared_ptr<Texture> t;
  std::uint8_t* pixels = nullptr;
  int timestamp = 0;
  // The canvas size is checked before the first frame is requested. If any step fails, t stays
  // null and name has not been moved yet, so the message can still use it.
  if (WebPAnimDecoderGetInfo(dec, &info) &&
      size_ok(static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height)) &&
      WebPAnimDecoderGetNext(dec, &pixels, &timestamp)) {
    t = make(std::move(name), static_cast<int>(info.canvas_width),
             static_cast<int>(info.canvas_height));
    // The pixels belong to the decoder and hold the whole composed canvas, so they are copied
    // before the decoder is deleted.
    std::memcpy(t->rgba.data(), pixels, t->rgba.size());
  } else {
    fail(name, "broken WebP animation");
  }
  WebPAnimDecoderDelete(dec);
  return t;
}

std::shared_ptr<Texture> decode_webp(std::span<const std::uint8_t> b, std::string name) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(b.data(), b.size(), &features) != VP8_STATUS_OK) {
    fail(name, "broken WebP header");
    return nullptr;
  }
  // WebPDecodeRGBAInto handles only still pictures, so animations branch off here; that path
  // checks the canvas size itself.
  if (features.has_animation) return decode_first_animated_frame(b, std::move(name));
  if (!size_ok(features.width, features.height)) {
    fail(name, "WebP size out of range");
    return nullptr;
  }
  auto t = make(std::move(name), features.width, features.height);
  const int stride = t->width * 4;
  if (WebPDecodeRGBAInto(b.data(), b.size(), t->rgba.data(), t->rgba.size(), stride) == nullptr) {
    fail(t->name, "broken WebP");
    return nullptr;
  }
  return t;
}

// A file that cannot be opened gives nothing, while an empty file gives an empty vector, which
// sniff then reports as Unknown.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::shared_ptr<Texture> load_texture_from_memory(std::span<const std::uint8_t> bytes,
                                                  std::string name) {
  switch (sniff(bytes)) {
    case ImageKind::Png:
      return decode_png(bytes, std::move(name));
    case ImageKind::Jpeg:
      return decode_jpeg(bytes, std::move(name));
    case ImageKind::WebP:
      return decode_webp(bytes, std::move(name));
    case ImageKind::Unknown:
      break;
  }
  fail(name, "not a PNG, JPEG or WebP picture");
  return nullptr;
}

std::shared_ptr<Texture> load_texture(const std::filesystem::path& file) {
  auto bytes = read_file(file);
  if (!bytes) {
    log::error("texture file cannot be read: " + file.string());
    return nullptr;
  }
  auto texture = load_texture_from_memory(*bytes, file.stem().string());
  // The decoder's own message knows only the stem, so this second line adds the full path.
  if (!texture) log::error("texture file rejected: " + file.string());
  return texture;
}

}  // namespace engine
