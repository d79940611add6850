#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.h"

namespace {

// Mixes real samples through OpenAL Soft's loopback device: proves sources reach the mixer at
// the volume they were given, which the silent back end cannot show.
TEST(LoopbackTest, MixedSamplesFollowTheSourceVolume) {
  engine::AudioSystem system({engine::AudioBackendKind::Loopback, 48000});
  if (system.backend_name() != "openal-loopback") {
    GTEST_SKIP() << "OpenAL Soft loopback device unavailable";
  }
  std::vector<std::int16_t> tone(48000);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    tone[i] = static_cast<std::int16_t>(16000 * std::sin(6.2831853 * 440.0 * i / 48000.0));
  }
  auto clip = engine::AudioClip::from_samples("tone", 48000, 1, std::move(tone));
  auto source = system.create_source();
  source->set_clip(clip);
  source->set_loop(true);

  auto rms_of_tail = [&] {
    std::vector<float> mixed(2 * 4800);
    EXPECT_TRUE(system.render(mixed));
    // The second half only: gain changes are ramped in over the first samples.
    double sum = 0;
    for (std::size_t i = mixed.size() / 2; i < mixed.size(); ++i) sum += mixed[i] * mixed[i];
    return std::sqrt(sum / static_cast<double>(mixed.size() / 2));
  };

  source->set_volume(1.0f);
  source->play();
  system.update(0.0);
  EXPECT_GT(rms_of_tail(), 0.05);

  source->set_volume(0.0f);
  system.update(0.0);
  rms_of_tail();  // let the ramp to zero finish
  EXPECT_LT(rms_of_tail(), 1e-6);
}

}  // namespace
