/*
 * Reads PNG and animated WebP files back into RGBA frames through libpng and libwebp, so that
 * tests can look at pixels. Both decoders describe a failure in the result's error text, so
 * callers check ok() before they use pixel or grey.
 */
#include "tests/tools/decoded_image.h"

#include <png.h>
#include <webp/demux.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace asset_gen::testing {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DecodedImage decode_png(const std::filesystem::path& file) {
  DecodedImage out;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, file.c_str())) {
    out.error = "not a PNG: " + file.string();
    return out;
  }
  // The format must be set before PNG_IMAGE_SIZE is used, since the size depends on it: RGBA takes
  // 4 bytes per pixel.
  img.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
    out.error = std::string("PNG decode failed: ") + img.message;
    png_image_free(&img);
    return out;
  }
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.frames.push_back(std::move(pixels));
  return out;
}

DecodedImage decode_animated_webp(const std::filesystem::path& file) {
  DecodedImage out;
  const std::vector<std::uint8_t> bytes = file_bytes(file);
  // WebPData only points at the bytes, so the vector has to outlive the decoder.
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) {
    out.error = "decoder options";
    return out;
  }
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
  if (!dec) {
    out.error = "not an animated WebP: " + file.string();
    return out;
  }
  WebPAnimInfo info;
  if (WebPAnimDecoderGetInfo(dec, &info)) {
    out.width = static_cast<int>(info.canvas_width);
    out.height = static_cast<int>(info.canvas_height);
    out.loop_count = static_cast<int>(info.loop_count);
    while (WebPAnimDecoderHasMoreFrames(dec)) {
      std::uint8_t* buf = nullptr;
      int timestamp = 0;
      if (!WebPAnimDecoderGetNext(dec, &buf, &timestamp)) {
        // Frames decoded so far stay in the list, but the error text makes ok() false.
        out.error = "frame decode failed";
        break;
      }
      // The decoder owns buf and reuses it for the next frame, so the pixels are copied out now.
      out.frames.emplace_back(buf, buf + static_cast<size_t>(out.width) * out.height * 4);
    }
  } else {
    out.error = "no animation info";
  }
  WebPAnimDecoderDelete(dec);
  return out;
}

std::vector<float> DecodedImage::grey(int factor, int& out_w, int& out_h) const {
  // Whole blocks only: a 1240 x 1754 picture with factor 8 gives 155 x 219, and its last two rows
  // are ignored.
  out_w = width / factor;
  out_h = height / factor;
  std::vector<float> g(static_cast<size_t>(out_w) * out_h, 0.0f);
  for (int y = 0; y < out_h * factor; ++y)
    for (int x = 0; x < out_w * factor; ++x) {
      const std::uint8_t* p = pixel(x, y);
      const float a = p[3] / 255.0f;
      // Weighting by alpha makes transparent pixels count as black.
      const float lum = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) * a;
      g[static_cast<size_t>(y / factor) * out_w + x / factor] += lum;
    }
  for (float& v : g) v /= static_cast<float>(factor * factor);
  return g;
}

}  // namespace asset_gen::testing
