/*
 * Tests the volume groups and snapshots of the mixer. One JSON description with deliberate
 * mistakes in it feeds the first two tests: configure keeps the good entries and warns about the
 * rest. A snapshot is a set of target volumes; transition_to picks one, and update then moves the
 * groups towards it as game time passes.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include "engine/log/log_capture.h"

namespace {

engine::Json mixer_description() {
  return *engine::Json::parse(R"({
    "groups": [{"name": "Music", "volume": 1.0}, {"name": "Sfx"},
               {"name": "Ui", "parent": "Sfx", "volume": 0.5},
               {"name": "Orphan", "parent": "Nowhere"}, {"volume": 0.3}],
    "snapshots": [{"name": "Normal", "volumes": {"Music": 1.0, "Sfx": 1.0}},
                  {"name": "Quiet", "volumes": {"Music": 0.2, "Ghost": 0.1, "Sfx": "loud"}}],
    "start": "Normal"})");
}

TEST(AudioMixerTest, ConfiguresGroupsAndSnapshotsSkippingBadEntries) {
  engine::AudioMixer mixer;
  engine::log::LogCapture capture;
  ASSERT_TRUE(mixer.configure(mixer_description()));
  // Master is there without being listed in the description.
  EXPECT_EQ(mixer.group_count(), 4u);  // Master, Music, Sfx, Ui
  ASSERT_NE(mixer.find_group("Ui"), nullptr);
  EXPECT_EQ(mixer.find_group("Ui")->parent(), mixer.find_group("Sfx"));
  // Its own 0.5 times the full volume of Sfx and Master.
  EXPECT_FLOAT_EQ(mixer.find_group("Ui")->effective_volume(), 0.5f);
  EXPECT_EQ(mixer.find_group("Orphan"), nullptr);
  EXPECT_EQ(mixer.current_snapshot(), "Normal");
  ASSERT_NE(mixer.find_snapshot("Quiet"), nullptr);
  // Only Music survives: Ghost names no group, and the volume for Sfx is text, not a number.
  EXPECT_EQ(mixer.find_snapshot("Quiet")->volumes.size(), 1u);
  // One each for the unknown parent, the group without a name, the unknown group in the snapshot
  // and the volume that is text.
  EXPECT_EQ(capture.count(engine::log::Level::Warning), 4);
  EXPECT_FALSE(mixer.configure(engine::Json("not an object")));
}

TEST(AudioMixerTest, SnapshotTransitionMovesLinearlyOverGameTime) {
  engine::AudioMixer mixer;
  mixer.configure(mixer_description());
  auto* music = mixer.find_group("Music");
  ASSERT_TRUE(mixer.transition_to("Quiet", 1.0));
  EXPECT_EQ(mixer.current_snapshot(), "Quiet");
  // From 1.0 to 0.2 in one second is 0.2 per quarter-second step; the fifth value shows that it
  // stops at the target.
  const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.2f};
  for (float v : expected) {
    mixer.update(0.25);
    EXPECT_NEAR(music->volume(), v, 1e-6f);
  }
  EXPECT_FALSE(mixer.transitioning());

  // Turning back half-way starts from where the volume had got to.
  mixer.transition_to("Normal", 1.0);
  mixer.update(0.5);
  EXPECT_NEAR(music->volume(), 0.6f, 1e-6f);
  // With no duration the volume is set at once, with no update needed.
  mixer.transition_to("Quiet", 0.0);
  EXPECT_FLOAT_EQ(music->volume(), 0.2f);

  // An unknown snapshot is refused and the current one stays.
  EXPECT_FALSE(mixer.transition_to("Missing", 1.0));
  EXPECT_EQ(mixer.current_snapshot(), "Quiet");
}

TEST(AudioMixerTest, GroupVolumesAreClamped) {
  engine::AudioMixer mixer;
  auto* g = mixer.add_group("Music");
  // Adding a name again gives back the existing group, so pointers held elsewhere stay in use.
  EXPECT_EQ(mixer.add_group("Music"), g);
  g->set_volume(3.0f);
  EXPECT_FLOAT_EQ(g->volume(), 1.0f);
  g->set_volume(-3.0f);
  EXPECT_FLOAT_EQ(g->volume(), 0.0f);
}

}  // namespace
