/*
 * Checks a sound manager that is controlled by records sent over the event bus, either built by
 * hand or through static helper calls. A request travels from the helper to the live manager,
 * which looks the name up, starts or changes audio sources and stores volumes in the platform
 * settings. Static getters read those settings even when no manager exists. Work tied to time,
 * such as delays, clean-up and pitch, happens as frames advance, at 64 frames to the second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "foundation/data_event.h"
#include "foundation/sound_manager.h"
#include "tests/foundation/sound_test_fixture.h"

namespace {

using Action = Tavrix::SoundManagerStruct::SoundActions;
using Tavrix::SoundManager;
using Tavrix::SoundManagerStruct;

class SoundManagerTest : public sound_test::SoundFixture {
 protected:
  engine::StoredSettings& settings() { return harness_->platform().settings(); }
};

TEST_F(SoundManagerTest, BusRequestsDispatchByAction) {
  struct Case {
    const char* name;
    SoundManagerStruct request;
    // Gets a log that starts after the manager was made, so only lines caused by the request
    // count.
    std::function<void(SoundManager&, engine::log::LogCapture&)> check;
  };
  const std::vector<Case> cases = {
      {"music plays on the main source",
       {Action::Music, "Theme", 0},
       [](SoundManager& m, auto&) {
         // Inside a lambda a failed ASSERT leaves only the lambda, so the remaining rows still
         // run.
         ASSERT_NE(m.musicsSource, nullptr);
         EXPECT_TRUE(m.musicsSource->is_playing());
         EXPECT_EQ(m.musicsSource->clip()->name(), "theme");
         EXPECT_TRUE(m.musicsSource->loop());
       }},
      {"sound gets its own source",
       {Action::Sound, "Click", 0},
       [](SoundManager& m, auto&) {
         ASSERT_EQ(m.clipSources.size(), 1u);
         EXPECT_EQ(m.audioSoundProperties.at(0)->name, "Click");
         EXPECT_EQ(m.clipSources[0]->output(), m.mixer->find_group("Sfx"));
       }},
      {"snapshot switches at once",
       {Action::Snapshot, "Modal", 0},
       [](SoundManager& m, auto&) {
         EXPECT_EQ(m.mixer->current_snapshot(), "Modal");
         // Holds without advancing a frame, so the switch does not fade in.
         EXPECT_FLOAT_EQ(m.mixer->find_group("Music")->volume(), 0.5f);
       }},
      {"unknown snapshot is an error",
       {Action::Snapshot, "Nope", 0},
       [](SoundManager& m, auto& log) {
         EXPECT_NE(m.mixer->current_snapshot(), "Nope");
         EXPECT_EQ(log.count("SoundManager: mixer not found with this string - Nope"), 1);
       }},
      {"music volume",
       {Action::ChangeMusicVolume, "", 0.3f},
       [](SoundManager& m, auto&) {
         // The new volume has to arrive in three places: the manager's field, the source now
         // playing and the stored setting.
         EXPECT_FLOAT_EQ(m.musicVolume, 0.3f);
         EXPECT_FLOAT_EQ(m.musicsSource->volume(), 0.3f);
         EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 0.3f);
       }},
      {"sound volume",
       {Action::ChangSoundVolume, "", 0.6f},
       [](SoundManager& m, auto&) {
         EXPECT_FLOAT_EQ(m.audioVolume, 0.6f);
         EXPECT_FLOAT_EQ(SoundManager::GetAudioVolume(), 0.6f);
       }},
      {"volume above 1 is clamped",
       {Action::ChangeMusicVolume, "", 1.7f},
       [](SoundManager& m, auto&) { EXPECT_FLOAT_EQ(m.musicVolume, 1.0f); }},
      {"volume below 0 is clamped",
       {Action::ChangSoundVolume, "", -0.5f},
       [](SoundManager& m, auto&) {
         EXPECT_FLOAT_EQ(m.audioVolume, 0.0f);
         // The limited value is what gets stored, not the -0.5 that was asked for.
         EXPECT_FLOAT_EQ(SoundManager::GetAudioVolume(), 0.0f);
       }},
      {"other numbers do nothing",
       {static_cast<Action>(7), "Theme", 0.5f},
       [](SoundManager& m, auto& log) {
         // 7 lies outside the actions 0 to 4. The name and volume in the request are usable, so
         // only the action number can be what stops it.
         EXPECT_FALSE(m.musicsSource->is_playing());
         EXPECT_TRUE(m.clipSources.empty());
         EXPECT_FLOAT_EQ(m.musicVolume, 1.0f);
         EXPECT_TRUE(log.lines().empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings outlive a restart, so both steps are needed, and before make_manager: otherwise a
    // volume set by one row would be the starting volume of the next.
    restart();  // a clean run per row
    settings().delete_all();
    SoundManager* manager = make_manager();
    ASSERT_NE(manager, nullptr);
    engine::log::LogCapture log;
    SoundManagerStruct::Trigger(c.request);
    c.check(*manager, log);
  }
}

TEST_F(SoundManagerTest, StaticRequestsSendTheirRecords) {
  std::vector<SoundManagerStruct> sent;
  // No manager exists in this test; this observer alone receives the records. It writes into a
  // local vector and so has to be unregistered before the test returns.
  auto observer = Tavrix::DataObserver<SoundManagerStruct>::Callable(
      this, 1, [&](const SoundManagerStruct& r) { sent.push_back(r); });
  Tavrix::DataEvent::Register(observer);
  SoundManagerStruct::Trigger({Action::Snapshot, "Raw", 0.5f});
  SoundManagerStruct::PlayMusic("M");
  SoundManagerStruct::PlaySound("S");
  SoundManagerStruct::ChangeSnapshot("N");
  SoundManagerStruct::ChangeMusicVolume(0.2f);
  SoundManagerStruct::ChangeSoundVolume(0.4f);
  Tavrix::DataEvent::Unregister(observer);
  struct Expected {
    Action action;
    std::string name;
    float volume;
  };
  // Fields a request does not use keep an empty name or a volume of 0.
  const std::vector<Expected> expected = {{Action::Snapshot, "Raw", 0.5f},
                                          {Action::Music, "M", 0},
                                          {Action::Sound, "S", 0},
                                          {Action::Snapshot, "N", 0},
                                          {Action::ChangeMusicVolume, "", 0.2f},
                                          {Action::ChangSoundVolume, "", 0.4f}};
  ASSERT_EQ(sent.size(), expected.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].SoundAction, expected[i].action) << i;
    EXPECT_EQ(sent[i].Name, expected[i].name) << i;
    EXPECT_FLOAT_EQ(sent[i].Volume, expected[i].volume) << i;
  }
  // Fixes the numbers behind the actions, so inserting or reordering an action fails here.
  EXPECT_EQ(static_cast<int>(Action::Music), 0);
  EXPECT_EQ(static_cast<int>(Action::Sound), 1);
  EXPECT_EQ(static_cast<int>(Action::Snapshot), 2);
  EXPECT_EQ(static_cast<int>(Action::ChangeMusicVolume), 3);
  EXPECT_EQ(static_cast<int>(Action::ChangSoundVolume), 4);
}

TEST_F(SoundManagerTest, VolumesSurviveARestart) {
  EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 1.0f);  // never stored
  SoundManager* manager = make_manager();
  // A first run writes both keys.
  EXPECT_TRUE(settings().has_key(SoundManager::kMusicVolumeKey));
  EXPECT_TRUE(settings().has_key(SoundManager::kAudioVolumeKey));
  SoundManagerStruct::ChangeMusicVolume(0.25f);
  SoundManagerStruct::ChangeSoundVolume(0.75f);
  EXPECT_FLOAT_EQ(manager->musicVolume, 0.25f);

  restart();
  // The restart takes the manager away, yet the getters still give the stored volumes. The next
  // manager starts from them and also sets its music source to 0.25.
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(SoundManager::GetAudioVolume(), 0.75f);
  manager = make_manager();
  EXPECT_FLOAT_EQ(manager->musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(manager->audioVolume, 0.75f);
  EXPECT_FLOAT_EQ(manager->musicsSource->volume(), 0.25f);
}

TEST_F(SoundManagerTest, AMissingEffectsVolumeStartsAtOneNotSilent) {
  // Only one of the two keys exists, so each volume needs its own check for a missing value. The
  // effects volume starts at 1 and is written back.
  settings().set_float(SoundManager::kMusicVolumeKey, 0.5f);
  SoundManager* manager = make_manager();
  EXPECT_FLOAT_EQ(manager->musicVolume, 0.5f);
  EXPECT_FLOAT_EQ(manager->audioVolume, 1.0f);
  EXPECT_FLOAT_EQ(settings().get_float(SoundManager::kAudioVolumeKey), 1.0f);
}

TEST_F(SoundManagerTest, UnknownNamesLogOnceAndPlayNothing) {
  SoundManager* manager = make_manager();
  struct Case {
    std::function<void()> request;
    const char* line;
    engine::log::Level level;
  };
  // Music and effects that are not found are errors, while stopping an unknown sound is only
  // information. The last name climbs out of the sound folders and is reported as not found like
  // the others.
  const std::vector<Case> cases = {
      {[] { SoundManagerStruct::PlayMusic("Nope"); }, "SoundManager: Music Nope Not found",
       engine::log::Level::Error},
      {[] { SoundManagerStruct::PlaySound("Nope"); }, "SoundManager: Sound Nope Not found",
       engine::log::Level::Error},
      {[manager] { manager->StopSound("Nope"); }, "Sound Not Found: Nope",
       engine::log::Level::Info},
      {[] { SoundManagerStruct::PlaySound("../../etc/passwd"); }, "Not found",
       engine::log::Level::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    engine::log::LogCapture log;
    c.request();
    EXPECT_EQ(log.count(c.line), 1);
    // Counting by level as well shows that no second line of the same level came with the expected
    // one.
    EXPECT_EQ(log.count(c.level), 1);
  }
  EXPECT_FALSE(manager->musicsSource->is_playing());
  EXPECT_TRUE(manager->clipSources.empty());

  // A disabled entry is silent without a word.
  engine::log::LogCapture log;
  SoundManagerStruct::PlayMusic("Off");
  SoundManagerStruct::PlaySound("Muted");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(manager->musicsSource->is_playing());
  EXPECT_TRUE(manager->clipSources.empty());
}

TEST_F(SoundManagerTest, ALookedUpNameIsRememberedInItsList) {
  SoundManager* manager = make_manager();
  SoundManagerStruct::PlaySound("Click");
  ASSERT_EQ(manager->newSfxs.size(), 1u);
  // Kept to compare with the entry behind the second effect, which has to be this same one and not
  // a new lookup.
  const auto entry = manager->newSfxs[0];
  // The asset is gone now: the second request must come from the list.
  std::filesystem::remove(assets_ / "Audio/Sfx/Click.json");
  SoundManagerStruct::PlaySound("Click");
  EXPECT_EQ(manager->newSfxs.size(), 1u);
  ASSERT_EQ(manager->audioSoundProperties.size(), 2u);
  EXPECT_EQ(manager->audioSoundProperties[1], entry);
  EXPECT_TRUE(manager->newMusics.empty());
}

TEST_F(SoundManagerTest, SameMusicKeepsPlayingButAdditiveLayersStop) {
  SoundManager* manager = make_manager();
  SoundManagerStruct::PlayMusic("Theme");
  frames(32);
  manager->PlayMusic("Layer", true);
  ASSERT_EQ(manager->musicSources.size(), 1u);
  // The layer loops although its entry does not ask for it: played as main music further down, the
  // same entry does not loop.
  EXPECT_TRUE(manager->musicSources[0]->loop());
  // Asking for the music already playing ends the added layers but leaves the main source alone.
  // The 32 frames before it are 0.5 s, and the position still reads 0.5.
  SoundManagerStruct::PlayMusic("Theme");
  EXPECT_TRUE(manager->musicSources.empty());
  EXPECT_DOUBLE_EQ(manager->musicsSource->time(), 0.5);  // not restarted
  SoundManagerStruct::PlayMusic("Layer");                // another music replaces it
  EXPECT_EQ(manager->musicsSource->clip()->name(), "layer");
  EXPECT_FALSE(manager->musicsSource->loop());  // the entry's own Loop

  // After StopAll the same music starts again rather than staying silent.
  SoundManagerStruct::PlayMusic("Theme");
  // Theme is still the last music asked for, so comparing names alone would skip the next request
  // and leave silence.
  manager->StopAll();
  EXPECT_FALSE(manager->musicsSource->is_playing());
  SoundManagerStruct::PlayMusic("Theme");
  EXPECT_TRUE(manager->musicsSource->is_playing());
}

TEST_F(SoundManagerTest, EffectsLiveUntilTheFrameAfterTheyFinish) {
  SoundManager* manager = make_manager();
  // The click ends at 0.75 s, which is frame 48. After 47 frames it still plays; after 49 it has
  // ended and its source has been removed.
  manager->PlaySound("Click", 0.5f);     // 0.25 s clip after 0.5 s
  SoundManagerStruct::PlaySound("Hum");  // looping
  frames(47);                            // 0.734 s: the click is still sounding
  EXPECT_EQ(manager->clipSources.size(), 2u);
  frames(2);  // it ended at 0.75 s and is gone the frame after
  ASSERT_EQ(manager->clipSources.size(), 1u);
  EXPECT_EQ(manager->audioSoundProperties[0]->name, "Hum");
  // Three more seconds, far beyond the length of the click.
  frames(64 * 3);
  EXPECT_EQ(manager->clipSources.size(), 1u);  // a looping effect lives until stopped
  manager->StopSound("Hum");
  EXPECT_TRUE(manager->clipSources.empty());
  EXPECT_EQ(audio_->live_sources(), 1u);  // only the main music source is left
}

TEST_F(SoundManagerTest, StopSoundOfARandomEntryStopsEveryClip) {
  SoundManager* manager = make_manager();
  // A fixed seed makes the choice of clips repeatable, and twelve plays give both clips the chance
  // to appear.
  Tavrix::SoundPropertyScriptable::SeedRandom(3);
  for (int i = 0; i < 12; ++i) SoundManagerStruct::PlaySound("Click");
  SoundManagerStruct::PlaySound("Hum");
  bool saw_a = false, saw_b = false;
  for (const auto& s : manager->clipSources) {
    saw_a |= s->clip()->name() == "click_a";
    saw_b |= s->clip()->name() == "click_b";
  }
  EXPECT_TRUE(saw_a && saw_b);
  // Stopping goes by the entry's name, so it has to catch sources playing either clip and spare
  // Hum.
  manager->StopSound("Click");
  ASSERT_EQ(manager->clipSources.size(), 1u);
  EXPECT_EQ(manager->audioSoundProperties[0]->name, "Hum");
  manager->StopAll();
  EXPECT_TRUE(manager->clipSources.empty());
}

TEST_F(SoundManagerTest, ComboPitchFollowsTheStepAndIsLimitedToTheLastIndex) {
  // The steps are in semitones, where 12 doubles the pitch.
  SoundManager* manager = make_manager([](SoundManager& m) {
    m.comboPitches = {0.0f, 12.0f, 24.0f};
    m.comboPitch = 1;
  });
  SoundManagerStruct::PlaySound("Combo");
  // Before the first frame the source still has the entry's own random pitch; the combo step
  // replaces it on the next frame.
  const float random_pitch = manager->clipSources.at(0)->pitch();
  EXPECT_GE(random_pitch, 0.5f);
  EXPECT_LE(random_pitch, 0.6f);
  frames(1);
  // Both expected pitches lie four semitones below their step: 12 gives 2^(8/12), about 1.587, and
  // 24 gives 2^(20/12), about 3.175.
  EXPECT_NEAR(manager->clipSources[0]->pitch(), std::pow(2.0f, 8.0f / 12.0f), 1e-5f);
  EXPECT_NEAR(manager->clipSources[0]->pitch(), 1.587f, 1e-3f);
  manager->comboPitch = 9;
  frames(1);
  // The limit is written back to the field: 9 becomes 2, the last index of three steps.
  EXPECT_EQ(manager->comboPitch, 2);
  EXPECT_NEAR(manager->clipSources[0]->pitch(), std::pow(2.0f, 20.0f / 12.0f), 1e-5f);
  // With no steps at all the pitch is left alone instead of read out of range.
  manager->comboPitches.clear();
  frames(1);
  // An empty list has the last index -1, so code that uses comboPitch as an index must first check
  // for it.
  EXPECT_EQ(manager->comboPitch, -1);
  EXPECT_NEAR(manager->clipSources[0]->pitch(), std::pow(2.0f, 20.0f / 12.0f), 1e-5f);
}

TEST_F(SoundManagerTest, RunningEffectsTakeANewVolumeOnTheNextFrame) {
  SoundManager* manager = make_manager();
  SoundManagerStruct::PlaySound("Hum");
  manager->PlayMusic("Layer", true);
  SoundManagerStruct::ChangeSoundVolume(0.4f);
  SoundManagerStruct::ChangeMusicVolume(0.2f);
  // Still the old volume right after the change. The main music source takes a new volume at once,
  // but effects and added layers pick it up when the manager next updates.
  EXPECT_FLOAT_EQ(manager->clipSources[0]->volume(), 1.0f);
  frames(1);
  EXPECT_FLOAT_EQ(manager->clipSources[0]->volume(), 0.4f);
  EXPECT_FLOAT_EQ(manager->musicSources[0]->volume(), 0.2f);
}

TEST_F(SoundManagerTest, OnlyOneManagerLivesAndRequestsWithoutOneDoNothing) {
  {
    // Without a manager no one handles the records: nothing is logged and, as the missing key
    // shows, no volume is stored.
    engine::log::LogCapture log;
    SoundManagerStruct::PlayMusic("Theme");
    SoundManagerStruct::ChangeMusicVolume(0.1f);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(settings().has_key(SoundManager::kMusicVolumeKey));
  }
  SoundManager* first = make_manager();
  SoundManager* again = make_manager();
  EXPECT_EQ(again, first);
  // Until this frame has run the duplicate's object still exists, so the single effect below also
  // shows that it handled no request.
  frames(1);  // the duplicate's object is destroyed at the end of the frame
  EXPECT_EQ(SoundManager::Instance(), first);
  SoundManagerStruct::PlaySound("Click");
  EXPECT_EQ(first->clipSources.size(), 1u);  // handled once, by the live manager
}

TEST_F(SoundManagerTest, WithoutAnAudioSystemRequestsAreReportedOnce) {
  SoundManager* manager = make_manager();
  // The audio system goes first and the restart then takes the first manager with it, so the old
  // pointer is stale until make_manager is called again.
  audio_.reset();
  harness_->restart();
  manager = make_manager();
  engine::log::LogCapture log;
  SoundManagerStruct::PlaySound("Click");
  SoundManagerStruct::PlaySound("Click");
  SoundManagerStruct::PlayMusic("Theme");
  // Three requests, one line: the report is made once and not repeated for each request.
  EXPECT_EQ(log.count("no audio system"), 1);
  EXPECT_TRUE(manager->clipSources.empty());
  // Updating without an audio system has to work too.
  frames(2);
}

}  // namespace
