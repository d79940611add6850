/*
 * Checks how a sound entry picks a clip and a pitch, how it is built from JSON, and that the
 * game's own entries load with their clips. The first two tests need no files: clips are made in
 * memory, and the random generator, shared by all entries, is seeded so that draws repeat. The
 * JSON test takes its files from the sound fixture, while the last test reads generated clips and
 * skips itself when they are absent.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/log/log_capture.h"
#include "foundation/sound_property_scriptable.h"
#include "tests/foundation/sound_test_fixture.h"

namespace {

using Tavrix::SoundPropertyScriptable;

// 800 zero samples at 8000 Hz on one channel make a silent clip of 0.1 s; the caller looks only at
// its name and identity.
std::shared_ptr<const engine::AudioClip> clip(const std::string& name) {
  return engine::AudioClip::from_samples(name, 8000, 1, std::vector<std::int16_t>(800));
}

TEST(SoundPropertyTest, GetClipPicksFirstOrUniformlyWithASeed) {
  SoundPropertyScriptable entry;
  // An entry without clips answers null, so a caller has to be ready for that.
  EXPECT_EQ(entry.GetClip(), nullptr);
  entry.Audio = {clip("a"), clip("b"), clip("c")};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(entry.GetClip(), entry.Audio[0]);

  entry.Random = true;
  // Reseeds before its 300 draws, so two runs with one seed must give the same names in the same
  // order.
  auto draw = [&](std::uint32_t seed) {
    SoundPropertyScriptable::SeedRandom(seed);
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back(entry.GetClip()->name());
    return names;
  };
  const auto first = draw(42);
  EXPECT_EQ(draw(42), first);  // repeatable
  std::map<std::string, int> counts;
  for (const auto& n : first) ++counts[n];
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [name, count] : counts) {
    // An even choice gives about 100 of the 300 draws to each clip; 60 leaves wide room for
    // chance.
    EXPECT_GT(count, 60) << name;  // roughly a third each
  }
}

TEST(SoundPropertyTest, GetPitchStaysWithinItsRange) {
  SoundPropertyScriptable::SeedRandom(7);
  struct Case {
    float min, max;
  };
  // The last case has Min above Max, which is allowed; the bounds are therefore sorted before each
  // comparison.
  for (const Case c : {Case{0.9f, 1.1f}, Case{1.0f, 1.0f}, Case{1.2f, 0.8f}}) {
    SoundPropertyScriptable entry;
    entry.Min = c.min;
    entry.Max = c.max;
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
      const float p = entry.GetPitch();
      EXPECT_GE(p, std::min(c.min, c.max));
      EXPECT_LE(p, std::max(c.min, c.max));
      seen.insert(p);
    }
    // Equal bounds must give one value in all 200 draws, unequal bounds more than one.
    EXPECT_EQ(seen.size() > 1, c.min != c.max);
  }
}

class SoundAssetTest : public sound_test::SoundFixture {};

TEST_F(SoundAssetTest, FromJsonReadsEveryFieldAndSkipsWhatDoesNotResolve) {
  auto json = engine::Json::parse(R"({
      "Audio": ["Audio/Sfx/click_a.wav", "Audio/Sfx/missing.wav", "/etc/passwd", 5],
      "Group": "Nowhere", "ComboPitchInfluence": true, "Random": true, "Loop": true,
      "Disable": true, "RandomPitch": true, "Min": 0.8, "Max": 1.25,
      "Description": "Test"})");
  ASSERT_TRUE(json);
  engine::AudioMixer mixer;
  engine::log::LogCapture log;
  auto entry = SoundPropertyScriptable::FromJson("Thing", *json, &mixer);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name, "Thing");
  // Only click_a.wav becomes a clip. The fixture writes no missing.wav, the third item is an
  // absolute path and the fourth is a number; each is skipped with a log line, which makes the
  // count of 3 below.
  ASSERT_EQ(entry->Audio.size(), 1u);
  EXPECT_EQ(entry->Audio[0]->name(), "click_a");
  // An unknown group leaves the pointer null but does not stop the entry from being made.
  EXPECT_EQ(entry->Group, nullptr);
  EXPECT_TRUE(entry->ComboPitchInfluence && entry->Random && entry->Loop && entry->Disable &&
              entry->RandomPitch);
  EXPECT_FLOAT_EQ(entry->Min, 0.8f);
  EXPECT_FLOAT_EQ(entry->Max, 1.25f);
  EXPECT_EQ(entry->Description, "Test");
  EXPECT_EQ(log.count("cannot be loaded"), 3);
  EXPECT_EQ(log.count("mixer group 'Nowhere' not found"), 1);
  // A bad item is skipped, but JSON that is a bare string gives no entry at all.
  EXPECT_EQ(SoundPropertyScriptable::FromJson("Bad", engine::Json("x"), &mixer), nullptr);
}

// The game's own sound assets: the source tree's JSON over the build's generated clips.
TEST(ShippedSoundsTest, EveryNamedSoundResolvesToClips) {
  const char* binary = std::getenv("GAME_BINARY_ROOT");
  // getenv gives null for an unset variable, so that is tested before a path is built from it. One
  // generated file stands for the whole set.
  if (binary == nullptr ||
      !std::filesystem::exists(std::filesystem::path(binary) / "assets/Audio/Sfx/success.wav")) {
    GTEST_SKIP() << "generated sounds not built (target game_sounds)";
  }
  engine::AudioSystem audio({engine::AudioBackendKind::Silent});
  engine::testing::Harness harness;
  auto layout = harness.platform().resources().load_json("Audio/Mixer");
  ASSERT_TRUE(layout);
  // The mixer needs its groups before any entry is read, because FromJson looks up the Group name
  // in it.
  ASSERT_TRUE(audio.mixer().configure(*layout));
  struct Case {
    const char* path;
    std::size_t clips;
    // A lower bound for each clip of the entry, not for their total.
    double min_length;
  };
  const Case cases[] = {{"Audio/Music/CafeLounge", 1, 16.0},
                        {"Audio/Sfx/Button", 3, 0.02},
                        {"Audio/Sfx/Success", 1, 0.3},
                        {"Audio/Sfx/WrongAnswer", 1, 0.3},
                        {"Audio/Sfx/Reward", 1, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::log::LogCapture log;
    auto json = harness.platform().resources().load_json(c.path);
    ASSERT_TRUE(json);
    auto entry = SoundPropertyScriptable::FromJson("x", *json, &audio.mixer());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Audio.size(), c.clips);
    EXPECT_NE(entry->Group, nullptr);
    for (const auto& clip : entry->Audio) EXPECT_GE(clip->length(), c.min_length);
    EXPECT_EQ(log.count(engine::log::Level::Error), 0);
  }
}

}  // namespace
