#include "engine/media/video_clip.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/log/log.h"

namespace engine {
namespace {

// Frames that ask for no display time would flash by unseen; show them the way browsers do.
constexpr int kDefaultFrameMs = 100;
constexpr int kMaxSide = 16384;

}  // namespace

struct VideoClip::Decoder {
  WebPAnimDecoder* handle = nullptr;
  ~Decoder() {
    if (handle != nullptr) WebPAnimDecoderDelete(handle);
  }
};

VideoClip::VideoClip(std::string name, std::size_t cache_frames)
    : name_(std::move(name)), cache_limit_(std::max<std::size_t>(1, cache_frames)) {}

VideoClip::~VideoClip() = default;

std::shared_ptr<VideoClip> VideoClip::load(const std::filesystem::path& file,
                                           std::size_t cache_frames) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::error("video clip file cannot be read: " + file.string());
    return std::shared_ptr<VideoClip>(new VideoClip(file.stem().string(), cache_frames));
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return from_memory(std::move(bytes), file.stem().string(), cache_frames);
}

std::shared_ptr<VideoClip> VideoClip::from_memory(std::vector<std::uint8_t> bytes, std::string name,
                                                  std::size_t cache_frames) {
  std::shared_ptr<VideoClip> clip(new VideoClip(std::move(name), cache_frames));
  if (!clip->open(std::move(bytes))) {
    log::error("video clip '" + clip->name_ + "' is broken or truncated; it plays as empty");
    clip->decoder_.reset();
    clip->bytes_.clear();
    clip->durations_.clear();
    clip->starts_.clear();
    clip->starts_ms_.clear();
    clip->length_ms_ = 0;
    clip->cache_.clear();
    clip->length_ = 0;
    clip->width_ = clip->height_ = 0;
  }
  return clip;
}

bool VideoClip::open(std::vector<std::uint8_t> bytes) {
  bytes_ = std::move(bytes);
  if (bytes_.empty()) return false;
  WebPData data{bytes_.data(), bytes_.size()};
  // The demuxer refuses an incomplete container outright, which is how truncation is caught
  // before any frame is promised to a player.
  WebPDemuxer* demux = WebPDemux(&data);
  if (demux == nullptr) return false;
  width_ = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH));
  height_ = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT));
  loop_count_ = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_LOOP_COUNT));
  bool ok = width_ > 0 && height_ > 0 && width_ <= kMaxSide && height_ <= kMaxSide;
  WebPIterator it;
  if (ok && WebPDemuxGetFrame(demux, 1, &it)) {
    // Timings are kept in whole milliseconds, as the file stores them, so frame boundaries
    // are exact and a frame never appears one step early or late through rounding.
    long long start_ms = 0;
    do {
      if (!it.complete) {
        ok = false;
        break;
      }
      const int ms = it.duration > 0 ? it.duration : kDefaultFrameMs;
      starts_ms_.push_back(start_ms);
      durations_.push_back(ms / 1000.0);
      starts_.push_back(static_cast<double>(start_ms) / 1000.0);
      start_ms += ms;
    } while (WebPDemuxNextFrame(&it));
    WebPDemuxReleaseIterator(&it);
    length_ms_ = start_ms;
    length_ = static_cast<double>(start_ms) / 1000.0;
  }
  WebPDemuxDelete(demux);
  if (!ok || durations_.empty()) return false;

  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return false;
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  decoder_ = std::make_unique<Decoder>();
  decoder_->handle = WebPAnimDecoderNew(&data, &options);
  if (decoder_->handle == nullptr) return false;
  // Decoding the first frame now turns a damaged bitstream into an empty clip at load time
  // rather than a blank picture later; the frame is needed first anyway.
  return frame(0) != nullptr;
}

double VideoClip::frame_duration(int index) const {
  if (index < 0 || index >= frame_count()) return 0;
  return durations_[static_cast<std::size_t>(index)];
}

double VideoClip::frame_start(int index) const {
  if (index < 0 || index >= frame_count()) return 0;
  return starts_[static_cast<std::size_t>(index)];
}

int VideoClip::frame_at(double seconds, bool loop) const {
  if (empty()) return -1;
  if (!(seconds > 0)) return 0;  // also catches NaN
  double ms = seconds * 1000.0;
  const auto length_ms = static_cast<double>(length_ms_);
  if (ms >= length_ms) {
    if (!loop) return frame_count() - 1;
    ms = std::fmod(ms, length_ms);
  }
  auto it = std::upper_bound(starts_ms_.begin(), starts_ms_.end(), ms,
                             [](double value, long long start) { return value < start; });
  return static_cast<int>(it - starts_ms_.begin()) - 1;
}

VideoClip::Frame VideoClip::frame(int index) {
  if (index < 0 || index >= frame_count() || !decoder_) return nullptr;
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->index == index) {
      CacheEntry hit = *it;
      cache_.erase(it);
      cache_.push_back(hit);
      return hit.pixels;
    }
  }
  // The oldest cached frame's buffer is reused when nobody else holds it: a fresh 1 MB
  // allocation per frame costs more than the copy into it.
  Pixels buffer;
  if (cache_.size() >= cache_limit_) {
    if (cache_.front().pixels.use_count() == 1) buffer = std::move(cache_.front().pixels);
    cache_.erase(cache_.begin());
  }
  Pixels pixels = decode(index, std::move(buffer));
  if (pixels) remember(index, pixels);
  return pixels;
}

VideoClip::Pixels VideoClip::decode(int index, Pixels buffer) {
  // Frames may be drawn over the previous ones, so the decoder only runs forwards: going back
  // means starting again from the first frame.
  if (index < next_decoded_) {
    WebPAnimDecoderReset(decoder_->handle);
    next_decoded_ = 0;
  }
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  while (next_decoded_ <= index) {
    if (!WebPAnimDecoderGetNext(decoder_->handle, &canvas, &timestamp)) {
      if (!reported_decode_error_) {
        log::error("video clip '" + name_ + "': frame " + std::to_string(next_decoded_) +
                   " cannot be decoded");
        reported_decode_error_ = true;
      }
      // The decoder's state is unknown now; start over on the next request.
      WebPAnimDecoderReset(decoder_->handle);
      next_decoded_ = 0;
      return nullptr;
    }
    ++next_decoded_;
    ++decoded_frames_;
  }
  const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  if (!buffer) buffer = std::make_shared<std::vector<std::uint8_t>>();
  buffer->assign(canvas, canvas + size);
  return buffer;
}

void VideoClip::remember(int index, Pixels pixels) {
  if (cache_.size() >= cache_limit_) cache_.erase(cache_.begin());
  cache_.push_back({index, std::move(pixels)});
}

}  // namespace engine
