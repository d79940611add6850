/*
 * Tests playback of single sources against game time, mostly on the silent back end, so no sound
 * device is needed. A source is created by the system, given a clip, started, and then moved along
 * only by calls to the system's update, which makes the end of a clip exact to the step. Volume
 * runs from the source through its group to the master. The last tests cover a source that
 * outlives its system and the automatic choice of back end.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.h"

namespace {

// Binary-exact step and a clip of exactly one second keep the timeline free of rounding.
constexpr double kStep = 1.0 / 64.0;

// 1024 frames at 1024 a second last exactly one second, so a step of 1/64 s is 16 whole frames.
std::shared_ptr<const engine::AudioClip> one_second_clip() {
  return engine::AudioClip::from_samples("one_second", 1024, 1, std::vector<std::int16_t>(1024));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  engine::AudioSystem system_{{engine::AudioBackendKind::Silent}};
};

TEST_F(AudioSourceTest, PlaysForClipLengthOverPitchAfterItsDelay) {
  struct Case {
    const char* name;
    float pitch;
    double delay;
    int last_playing_step;  // counted from 0: after step s, (s + 1) / 64 s have passed
  };
  // With pitch 1 the clip is over once 64 steps have passed, at step 63, so 62 is the last playing
  // one. A delay of 0.25 s at pitch 2 ends after 0.25 + 0.5 = 0.75 s, or 48 steps, which gives 46.
  const Case cases[] = {
      {"normal", 1.0f, 0.0, 62},           {"double speed", 2.0f, 0.0, 30},
      {"half speed", 0.5f, 0.0, 126},      {"half second delay", 1.0f, 0.5, 94},
      {"delay and pitch", 2.0f, 0.25, 46}, {"negative delay plays now", 1.0f, -3.0, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = system_.create_source();
    source->set_clip(one_second_clip());
    source->set_pitch(c.pitch);
    if (c.delay == 0.0) {
      source->play();
    } else {
      source->play_delayed(c.delay);
    }
    // Stays -1 if the source never plays. The 400 steps are far more than the 128 that the slowest
    // case needs.
    int last = -1;
    for (int step = 0; step < 400; ++step) {
      system_.update(kStep);
      if (source->is_playing()) last = step;
    }
    EXPECT_EQ(last, c.last_playing_step);
    EXPECT_FALSE(source->is_playing());
  }
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndWrapsUntilStopped) {
  auto source = system_.create_source();
  source->set_clip(one_second_clip());
  source->set_loop(true);
  source->play_delayed(0.5);
  for (int step = 0; step < 64 * 10; ++step) system_.update(kStep);
  EXPECT_TRUE(source->is_playing());
  // 10 s of game time, 0.5 s of it waiting: 9.5 s played, half-way through the tenth pass.
  EXPECT_DOUBLE_EQ(source->time(), 0.5);
  source->stop();
  system_.update(kStep);
  EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourceTest, PlayRestartsAndNothingPlaysWithoutAClip) {
  auto source = system_.create_source();
  // Without a clip this does nothing, and the source must still work once it gets one.
  source->play();
  EXPECT_FALSE(source->is_playing());
  source->set_clip(one_second_clip());
  source->play();
  for (int step = 0; step < 48; ++step) system_.update(kStep);
  // Starting again rewinds. If it didn't, the next 48 steps would reach 1.5 s and the clip would
  // have ended.
  source->play();
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  for (int step = 0; step < 48; ++step) system_.update(kStep);
  EXPECT_TRUE(source->is_playing());  // 0.75 s since the restart
  source->set_clip(one_second_clip());
  EXPECT_FALSE(source->is_playing());  // a new clip stops the old one
}

TEST_F(AudioSourceTest, VolumeAndPitchAreClampedAndFollowTheirGroup) {
  auto source = system_.create_source();
  struct Case {
    float given;
    float volume;
  };
  // NaN needs its own row because every comparison with it is false, so a plain clamp could let it
  // through.
  const Case volumes[] = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f}, {NAN, 0.0f}};
  for (const Case& c : volumes) {
    source->set_volume(c.given);
    EXPECT_FLOAT_EQ(source->volume(), c.volume) << c.given;
  }
  source->set_pitch(-2.0f);
  EXPECT_FLOAT_EQ(source->pitch(), engine::AudioSource::kMinPitch);
  source->set_pitch(100.0f);
  EXPECT_FLOAT_EQ(source->pitch(), engine::AudioSource::kMaxPitch);

  auto* music = system_.mixer().add_group("Music");
  ASSERT_NE(music, nullptr);
  music->set_volume(0.5f);
  system_.mixer().master().set_volume(0.5f);
  source->set_output(music);
  source->set_volume(0.8f);
  // 0.8 for the source, 0.5 for Music and 0.5 for the master multiply to 0.2.
  EXPECT_FLOAT_EQ(source->effective_volume(), 0.2f);
}

TEST(AudioSourceLifetimeTest, SourcesOutlivingTheSystemTurnInert) {
  // Declared outside the block so that the system is destroyed first, while the source is still
  // playing.
  std::unique_ptr<engine::AudioSource> source;
  {
    engine::AudioSystem system({engine::AudioBackendKind::Silent});
    EXPECT_TRUE(engine::AudioSystem::exists());
    EXPECT_EQ(&engine::AudioSystem::current(), &system);
    EXPECT_TRUE(system.is_silent());
    source = system.create_source();
    source->set_clip(one_second_clip());
    source->set_output(system.mixer().add_group("Music"));
    source->play();
    EXPECT_EQ(system.live_sources(), 1u);
  }
  EXPECT_FALSE(engine::AudioSystem::exists());
  EXPECT_EQ(source->output(), nullptr);  // its group went with the system's mixer
  // These calls, and the destruction at the end, must work without a system behind the source.
  source->set_volume(0.5f);
  source->stop();
  source->play();
  source.reset();
}

TEST(AudioSystemTest, AutomaticChoiceAlwaysGivesAWorkingSystem) {
  // With or without a device the game goes on; with none, the system is the silent one.
  engine::AudioSystem system;
  auto source = system.create_source();
  source->set_clip(one_second_clip());
  source->play();
  // 70 steps are about 1.09 s, a little more than the clip lasts.
  for (int step = 0; step < 70; ++step) system.update(kStep);
  EXPECT_FALSE(source->is_playing());
  EXPECT_FALSE(system.backend_name().empty());
}

}  // namespace
