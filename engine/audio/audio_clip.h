#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: 16-bit interleaved samples, one or two channels. Clips are shared between
// sources and never change once made.
class AudioClip {
 public:
  // WAV, OGG Vorbis or FLAC (chosen by content). Returns nullptr with an error line naming the
  // file when it is missing, unreadable, empty or has more than two channels.
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& file);
  // A clip from samples already in memory (generated sounds, tests). Returns nullptr with an
  // error line for a bad rate, channel count or a sample count that does not fill whole frames.
  static std::shared_ptr<AudioClip> from_samples(std::string name, int sample_rate, int channels,
                                                 std::vector<std::int16_t> samples);

  const std::string& name() const { return name_; }
  int sample_rate() const { return sample_rate_; }
  int channels() const { return channels_; }
  std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
  // Seconds at normal pitch.
  double length() const { return static_cast<double>(frames()) / sample_rate_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  AudioClip(std::string name, int sample_rate, int channels, std::vector<std::int16_t> samples);

  std::string name_;
  int sample_rate_;
  int channels_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine
