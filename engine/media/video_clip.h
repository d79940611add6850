#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An animated WebP clip. Only the compressed bytes and the frame timings are kept; frames are
// decoded when asked for and a few recent ones are cached, so a long clip never sits in memory
// decoded. A missing, broken or truncated file gives an empty clip (no frames) and an error
// line, so callers that play it simply show nothing.
class VideoClip {
 public:
  static constexpr std::size_t kDefaultCacheFrames = 4;
  using Frame = std::shared_ptr<const std::vector<std::uint8_t>>;

  static std::shared_ptr<VideoClip> load(const std::filesystem::path& file,
                                         std::size_t cache_frames = kDefaultCacheFrames);
  static std::shared_ptr<VideoClip> from_memory(std::vector<std::uint8_t> bytes, std::string name,
                                                std::size_t cache_frames = kDefaultCacheFrames);

  ~VideoClip();
  VideoClip(const VideoClip&) = delete;
  VideoClip& operator=(const VideoClip&) = delete;

  const std::string& name() const { return name_; }
  bool empty() const { return durations_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  int frame_count() const { return static_cast<int>(durations_.size()); }
  // How often the file asks to be played; 0 means forever. Players decide looping themselves.
  int loop_count() const { return loop_count_; }
  // Display time of one frame and the moment it starts, in seconds.
  double frame_duration(int index) const;
  double frame_start(int index) const;
  double length() const { return length_; }
  // The frame on screen at `seconds` into the clip; past the end it wraps when looping and
  // holds the last frame otherwise. -1 for an empty clip.
  int frame_at(double seconds, bool loop) const;

  // The whole canvas of one frame as RGBA (width * height * 4, top row first), or nullptr when
  // the index is out of range or the frame cannot be decoded (logged once per clip).
  Frame frame(int index);

  std::size_t cached_frames() const { return cache_.size(); }
  // Frames run through the decoder since loading: lets tests see that decoding is on demand.
  int decoded_frames() const { return decoded_frames_; }

 private:
  struct Decoder;
  using Pixels = std::shared_ptr<std::vector<std::uint8_t>>;
  struct CacheEntry {
    int index;
    Pixels pixels;  // also handed out, read-only, as a Frame
  };

  VideoClip(std::string name, std::size_t cache_frames);
  bool open(std::vector<std::uint8_t> bytes);
  Pixels decode(int index, Pixels buffer);
  void remember(int index, Pixels pixels);

  std::string name_;
  std::size_t cache_limit_;
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<Decoder> decoder_;
  int width_ = 0;
  int height_ = 0;
  int loop_count_ = 0;
  double length_ = 0;
  std::vector<double> durations_;
  std::vector<double> starts_;
  std::vector<long long> starts_ms_;
  long long length_ms_ = 0;
  std::vector<CacheEntry> cache_;  // most recently used last
  int next_decoded_ = 0;           // index the decoder will produce next
  int decoded_frames_ = 0;
  bool reported_decode_error_ = false;
};

}  // namespace engine
