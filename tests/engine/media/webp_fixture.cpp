/*
 * Builds small WebP files in memory for the media tests, so that no binary samples are needed.
 * Both builders fill an RGBA buffer with one colour, encode it losslessly so the colour survives
 * exactly, and copy the result into a vector before the library's own buffer is freed.
 */
#include "tests/engine/media/webp_fixture.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <stdexcept>

namespace media_test {
namespace {

std::vector<std::uint8_t> solid(int width, int height, Rgba c) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
  }
  return px;
}

}  // namespace

std::vector<std::uint8_t> animated_webp(int width, int height,
                                        const std::vector<SolidFrame>& frames, int loop_count) {
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  options.anim_params.loop_count = loop_count;
  // Every frame a key frame keeps each one decodable on its own, like the stickers.
  options.kmin = 1;
  // A key frame distance of 1 leaves no frame that depends on the one before it.
  options.kmax = 1;
  options.allow_mixed = 0;
  WebPAnimEncoder* enc = WebPAnimEncoderNew(width, height, &options);
  if (enc == nullptr) throw std::runtime_error("WebPAnimEncoderNew failed");
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  int timestamp = 0;
  for (const SolidFrame& f : frames) {
    WebPPicture pic;
    WebPPictureInit(&pic);
    pic.use_argb = 1;
    pic.width = width;
    pic.height = height;
    auto px = solid(width, height, f.colour);
    if (f.noisy) {
      // The fixed seed gives the same pixels on each run. Red changes by at most 5 bits and green
      // by 4, while blue and alpha stay, so a noisy frame keeps its main colour.
      std::uint32_t state = 12345;
      for (std::size_t i = 0; i < px.size(); i += 4) {
        state = state * 1664525u + 1013904223u;
        px[i] ^= static_cast<std::uint8_t>(state >> 27);
        px[i + 1] ^= static_cast<std::uint8_t>(state >> 19) & 0x0F;
      }
    }
    WebPPictureImportRGBA(&pic, px.data(), width * 4);
    // The encoder takes start times, not durations, so the timestamp moves on only after the frame
    // is added.
    const int ok = WebPAnimEncoderAdd(enc, &pic, timestamp, &config);
    WebPPictureFree(&pic);
    if (!ok) throw std::runtime_error("WebPAnimEncoderAdd failed");
    timestamp += f.duration_ms;
  }
  // A null frame closes the animation and gives the last frame its duration: 100, 200 and 300 ms
  // start at 0, 100 and 300, and this call ends them at 600.
  WebPAnimEncoderAdd(enc, nullptr, timestamp, nullptr);
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(enc, &data)) throw std::runtime_error("assemble failed");
  std::vector<std::uint8_t> out(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(enc);
  return out;
}

std::vector<std::uint8_t> still_webp(int width, int height, Rgba colour) {
  auto px = solid(width, height, colour);
  std::uint8_t* encoded = nullptr;
  // WebPEncodeLosslessRGBA allocates the output itself, so it has to be released with WebPFree
  // after the copy.
  const std::size_t size = WebPEncodeLosslessRGBA(px.data(), width, height, width * 4, &encoded);
  std::vector<std::uint8_t> out(encoded, encoded + size);
  WebPFree(encoded);
  return out;
}

}  // namespace media_test
