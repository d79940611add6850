/*
 * Checks how sound clips are made, from files and from raw samples, and how the audio system
 * shares them. The fixture gives each test its own folder and writes real sound files into it with
 * libsndfile, so loading is tried on genuine WAV, Ogg and FLAC data. Failures are expected to give
 * a null clip plus a logged error, which a log capture counts.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "engine/audio/audio_system.h"
#include "engine/log/log_capture.h"

namespace {

class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep tests that run at the same time out of each other's
    // folders, which TearDown deletes whole.
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("audio_clip_") + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A 440 Hz tone written by libsndfile in the given container.
  std::filesystem::path write_tone(const std::string& name, int format, int channels, int frames,
                                   int rate = 22050) {
    auto path = dir_ / name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
    // A fatal ASSERT can't be used here because the function returns a value. Passing null to
    // sf_strerror asks for the error of the failed open, as there is no handle yet.
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < channels; ++c) {
        // Samples are interleaved: frame i of a stereo file takes places 2i and 2i + 1, both with
        // the same value.
        samples[static_cast<std::size_t>(i * channels + c)] =
            0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / rate);
      }
    }
    // This call counts frames, not single samples.
    sf_writef_float(sf, samples.data(), frames);
    // Closing finishes the file, so it must come before anyone loads the path.
    sf_close(sf);
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(AudioClipTest, LoadsWavOggAndFlacByContent) {
  struct Case {
    const char* file;
    int format;
    int channels;
  };
  // The last row puts FLAC data under a .wav name, which a loader that trusted the extension would
  // get wrong.
  const Case cases[] = {
      {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
      {"tone_stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},
      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1},
      {"flac_named.wav", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto clip = engine::AudioClip::load(write_tone(c.file, c.format, c.channels, 11025));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), std::filesystem::path(c.file).stem().string());
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sample_rate(), 22050);
    EXPECT_EQ(clip->frames(), 11025);
    // 11025 frames at 22050 a second make half a second, whatever the number of channels.
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    int peak = 0;
    for (auto s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The tone peaks at 0.5, about 16384 in 16-bit samples; the lower limit leaves room for
    // Vorbis, which is lossy.
    EXPECT_GT(peak, 12000);  // about half of full scale
  }
}

TEST_F(AudioClipTest, BadFilesAndSamplesGiveNullWithAnError) {
  { std::ofstream(dir_ / "noise.wav") << "RIFF this is not really a wave file at all"; }
  // Six channels and, on the next line, no frames at all: both are valid WAV files that a clip
  // still refuses.
  const auto surround = write_tone("surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 100);
  const auto empty = write_tone("empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 0);
  for (const auto& path : {dir_ / "missing.ogg", dir_ / "noise.wav", surround, empty}) {
    SCOPED_TRACE(path.string());
    // A new capture for each path, so the count of one belongs to this load alone.
    engine::log::LogCapture capture;
    EXPECT_EQ(engine::AudioClip::load(path), nullptr);
    EXPECT_EQ(capture.count(engine::log::Level::Error), 1);
    EXPECT_TRUE(capture.contains(path.filename().string()));
  }
  struct Case {
    int rate;
    int channels;
    std::size_t samples;
  };
  // In turn: no sample rate, no channels, too many channels, three samples that don't divide into
  // stereo frames, and no samples.
  const Case bad[] = {{0, 1, 10}, {44100, 0, 10}, {44100, 3, 9}, {44100, 2, 3}, {44100, 1, 0}};
  for (const Case& c : bad) {
    engine::log::LogCapture capture;
    EXPECT_EQ(engine::AudioClip::from_samples("bad", c.rate, c.channels,
                                              std::vector<std::int16_t>(c.samples)),
              nullptr);
    EXPECT_TRUE(capture.contains("bad sample data"));
  }
}

TEST_F(AudioClipTest, SystemHandsOutOneClipPerPath) {
  engine::AudioSystem system({engine::AudioBackendKind::Silent});
  const auto path = write_tone("once.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 100);
  auto a = system.load_clip(path);
  // The extra "." spells the same file differently, so the shared clip must be looked up by a
  // normalised path.
  auto b = system.load_clip(dir_ / "." / "once.wav");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  engine::log::LogCapture capture;
  EXPECT_EQ(system.load_clip(dir_ / "absent.wav"), nullptr);
  // Failures are not remembered: the second request tries again and logs a second error.
  EXPECT_EQ(system.load_clip(dir_ / "absent.wav"), nullptr);
  EXPECT_EQ(capture.count(engine::log::Level::Error), 2);
}

}  // namespace
