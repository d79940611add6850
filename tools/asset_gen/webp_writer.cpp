/*
 * Encodes equally sized frames into an animated WebP held in memory, then hands the bytes to
 * replace_file(). encode() adds the frames with running start times, closes the sequence with an
 * empty add and assembles the result. An encoding failure is carried into the write callback, so
 * replace_file() removes the temporary file and logs the error in one place.
 */
#include "tools/asset_gen/webp_writer.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <memory>

#include "engine/log/log.h"
#include "tools/asset_gen/replace_file.h"

namespace asset_gen {
namespace {

struct EncoderDeleter {
  void operator()(WebPAnimEncoder* e) const { WebPAnimEncoderDelete(e); }
};

// `frames` must not be empty, because front() sets the canvas size; write_animated_webp() checks
// this first.
bool encode(const std::vector<Image>& frames, int frame_ms, WebPData* out) {
  const int w = frames.front().width(), h = frames.front().height();
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options)) return false;
  options.anim_params.loop_count = 0;  // forever
  options.anim_params.bgcolor = 0x00000000;
  options.allow_mixed = 0;
  std::unique_ptr<WebPAnimEncoder, EncoderDeleter> enc(WebPAnimEncoderNew(w, h, &options));
  if (!enc) return false;
  WebPConfig config;
  if (!WebPConfigInit(&config)) return false;
  config.lossless = 0;
  config.quality = 82.0f;
  config.method = 3;
  config.thread_level = 0;  // one encoder thread keeps the output identical run after run
  config.alpha_quality = 100;
  if (!WebPValidateConfig(&config)) return false;
  int timestamp = 0;
  for (const Image& frame : frames) {
    if (frame.width() != w || frame.height() != h) return false;
    const std::vector<std::uint8_t> rgba = frame.to_rgba8();
    WebPPicture pic;
    if (!WebPPictureInit(&pic)) return false;
    pic.use_argb = 1;
    pic.width = w;
    pic.height = h;
    const bool imported = WebPPictureImportRGBA(&pic, rgba.data(), w * 4) != 0;
    const bool added = imported && WebPAnimEncoderAdd(enc.get(), &pic, timestamp, &config) != 0;
    // Freed before the result is tested, so a failed import or add does not leak the picture.
    WebPPictureFree(&pic);
    if (!added) return false;
    timestamp += frame_ms;
  }
  // The null frame gives the end time of the last picture: three frames of 40 ms start at 0, 40
  // and 80, and this call passes 120.
  if (!WebPAnimEncoderAdd(enc.get(), nullptr, timestamp, nullptr)) return false;
  return WebPAnimEncoderAssemble(enc.get(), out) != 0;
}

}  // namespace

bool write_animated_webp(const std::vector<Image>& frames, int frame_ms,
                         const std::filesystem::path& path) {
  if (frames.empty()) {
    engine::log::error("asset_gen: no frames for " + path.string());
    return false;
  }
  WebPData data;
  // Puts data in a state that WebPDataClear() accepts even when encode() fails before filling it.
  WebPDataInit(&data);
  const bool encoded = encode(frames, frame_ms, &data);
  const bool ok = replace_file(path, [&](std::FILE* file) {
    return encoded && std::fwrite(data.bytes, 1, data.size, file) == data.size;
  });
  // Has to wait until replace_file() returns, since its callback reads data.bytes.
  WebPDataClear(&data);
  return ok;
}

}  // namespace asset_gen
