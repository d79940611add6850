/*
 * Loads one scene of four sound components and checks which requests reach an observer on the data
 * event bus. The observer has to be registered before the scene loads, because the requests of
 * waking components are sent during load_now. Later calls to Play add to the same list, so its
 * indexes run on through the whole test.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "foundation/data_event.h"
#include "foundation/play_sound.h"
#include "foundation/sound_manager_struct.h"

namespace {

using Action = Tavrix::SoundManagerStruct::SoundActions;

TEST(SoundPlayComponentTest, SendsItsRequestOnWakeOrOnPlay) {
  engine::testing::Harness harness;
  std::vector<Tavrix::SoundManagerStruct> sent;
  auto observer = Tavrix::DataObserver<Tavrix::SoundManagerStruct>::Callable(
      &sent, 1, [&](const Tavrix::SoundManagerStruct& r) { sent.push_back(r); });
  Tavrix::DataEvent::Register(observer);

  struct Case {
    const char* object;
    bool play_on_wake;
    const char* name;
    bool is_music;
  };
  const Case cases[] = {{"Music", true, "Theme", true},
                        {"Sfx", true, "Click", false},
                        {"Quiet", false, "Click", false},
                        {"Nameless", true, "", false}};
  harness.scenes().register_builder("Menu", [&](engine::Scene& s) {
    for (const Case& c : cases) {
      auto& p = s.create_object(c.object).add_component<Tavrix::PlaySound>();
      p.PlayOnWake = c.play_on_wake;
      p.Name = c.name;
      p.isMusic = c.is_music;
    }
  });
  harness.scenes().load_now("Menu", engine::LoadMode::Single);
  // Music and Sfx send while the scene loads, in the order the builder made them. Quiet has
  // PlayOnWake off and Nameless sends nothing, so four objects give two requests.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].SoundAction, Action::Music);
  EXPECT_EQ(sent[0].Name, "Theme");
  EXPECT_EQ(sent[1].SoundAction, Action::Sound);
  EXPECT_EQ(sent[1].Name, "Click");
  EXPECT_FLOAT_EQ(sent[1].Volume, 0.0f);

  harness.component<Tavrix::PlaySound>("Quiet")->Play();
  harness.component<Tavrix::PlaySound>("Nameless")->Play();
  // The explicit Play adds one request for Quiet and still none for Nameless: 2 + 1 = 3.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].Name, "Click");
  Tavrix::DataEvent::Unregister(observer);
}

}  // namespace
