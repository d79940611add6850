/*
 * Turns a sound file or ready-made samples into a clip that does not change afterwards. Loading
 * decodes through libsndfile into 16-bit interleaved samples and passes them to from_samples, the
 * one place that checks them and reaches the private constructor. Bad input is logged and comes
 * back as nullptr.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include "engine/log/log.h"

namespace engine {
namespace {

// Ten minutes of stereo at 48 kHz: anything longer is a mistake in the assets, not a clip.
constexpr sf_count_t kMaxFrames = 48000LL * 60 * 10;

}  // namespace

AudioClip::AudioClip(std::string name, int sample_rate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sample_rate_(sample_rate),
      channels_(channels),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::from_samples(std::string name, int sample_rate, int channels,
                                                   std::vector<std::int16_t> samples) {
  // The channel test stands before the modulo, so a count of 0 ends the condition early and is not
  // divided by. Five stereo samples leave 5 % 2 = 1, half a frame, and are refused.
  if (sample_rate < 1000 || sample_rate > 384000 || (channels != 1 && channels != 2) ||
      samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0) {
    log::error("audio clip '" + name + "': bad sample data (rate " + std::to_string(sample_rate) +
               ", channels " + std::to_string(channels) + ", samples " +
               std::to_string(samples.size()) + ")");
    return nullptr;
  }
  // make_shared could not reach the private constructor.
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), sample_rate, channels, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (sf == nullptr) {
    // With no handle to ask, libsndfile keeps the reason for a failed open under the null handle.
    log::error("audio clip cannot be read: " + file.string() + " (" + sf_strerror(nullptr) + ")");
    return nullptr;
  }
  // Stays null on each failing branch, so they all run down to the one sf_close.
  std::shared_ptr<AudioClip> clip;
  if (info.channels != 1 && info.channels != 2) {
    log::error("audio clip " + file.string() + ": " + std::to_string(info.channels) +
               " channels, only mono and stereo are played");
  } else if (info.frames <= 0 || info.frames > kMaxFrames) {
    // The cap counts frames, not seconds: 28.8 million are ten minutes at 48 kHz but five at 96
    // kHz.
    log::error("audio clip " + file.string() + ": no usable length");
  } else {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) *
                                      static_cast<std::size_t>(info.channels));
    // Float files hold -1..1; without scaling they would read back as silence.
    sf_command(sf, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    const sf_count_t read = sf_readf_short(sf, samples.data(), info.frames);
    if (read <= 0) {
      log::error("audio clip " + file.string() + ": no samples could be decoded");
    } else {
      if (read < info.frames) {
        log::warning("audio clip " + file.string() + " is shorter than its header says");
      }
      // Drops the part that was not decoded: 900 stereo frames read out of 1000 leave 1800
      // samples, with no silent tail to lengthen the clip.
      samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
      clip = from_samples(file.stem().string(), info.samplerate, info.channels, std::move(samples));
    }
  }
  sf_close(sf);
  return clip;
}

}  // namespace engine
