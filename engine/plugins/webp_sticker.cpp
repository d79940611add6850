/*
 * Wraps libwebp: one function reads a file's container facts through the demuxer, without decoding
 * pixels, and the other encodes RGBA pixels.
 */
#include "engine/plugins/webp_sticker.h"

#include <webp/demux.h>
#include <webp/encode.h>

namespace engine {

std::optional<WebpFacts> inspect_webp(const std::vector<std::uint8_t>& bytes) {
  WebPData data{bytes.data(), bytes.size()};
  WebPDemuxer* demux = WebPDemux(&data);
  if (!demux) return std::nullopt;
  WebpFacts facts;
  facts.width = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH));
  facts.height = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT));
  facts.animated = (WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG) != 0;
  WebPIterator it;
  // Frame numbers start at 1. The iterator needs its own release, before the demuxer is deleted.
  if (WebPDemuxGetFrame(demux, 1, &it)) {
    do {
      facts.frame_ms.push_back(it.duration);
    } while (WebPDemuxNextFrame(&it));
    WebPDemuxReleaseIterator(&it);
  }
  WebPDemuxDelete(demux);
  // A container that yields no frame counts as no picture.
  if (facts.frame_ms.empty()) return std::nullopt;
  return facts;
}

std::vector<std::uint8_t> encode_webp(const Texture& texture, float quality) {
  if (texture.empty()) return {};
  std::uint8_t* out = nullptr;
  // The stride is 4 bytes per pixel, 2048 for a row of 512. A size of 0 means failure and gives an
  // empty vector.
  const std::size_t size = WebPEncodeRGBA(texture.rgba.data(), texture.width, texture.height,
                                          texture.width * 4, quality, &out);
  std::vector<std::uint8_t> bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

}  // namespace engine
