/*
 * Loads and unloads scenes by name and checks what is visible between frames. Builders have to be
 * registered first; load_now then acts at once, while asynchronous loads and unloads take effect
 * only as rt.step is called. The operation returned by load_async reports progress, can be held
 * back before activation and calls back on completion.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace {

using engine::LoadMode;
using engine::Runtime;

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A scene gets one object with the scene's own name, so "Game:Game" below reads as scene, then
    // object.
    for (const char* name : {"Menu", "Overlay", "Game"})
      rt.scenes().register_builder(name, [name](engine::Scene& s) { s.create_object(name); });
  }
  Runtime rt;
};

TEST_F(SceneLoadTest, HeldBackLoadStopsAtNineTenthsUntilAllowed) {
  // Loading covers the first nine tenths, so three frames add 0.3 each: 0.3, 0.6, 0.9. The last
  // tenth is activation, which is held back here.
  rt.scenes().set_load_frames(3);
  auto op = rt.scenes().load_async("Menu", LoadMode::Single);
  ASSERT_TRUE(op);
  op->set_allow_activation(false);
  int completions = 0;
  op->on_completed([&] { ++completions; });
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    rt.step(0.016);
    seen.push_back(op->progress());
  }
  EXPECT_NEAR(seen[0], 0.3f, 1e-4);
  EXPECT_NEAR(seen[1], 0.6f, 1e-4);
  for (int i = 2; i < 5; ++i) EXPECT_FLOAT_EQ(seen[i], 0.9f);
  EXPECT_FALSE(op->is_done());
  EXPECT_FALSE(rt.scenes().is_loaded("Menu"));
  // A scene still on its way is listed by name although is_loaded says no.
  EXPECT_EQ(rt.scenes().listed_scene_names(), std::vector<std::string>{"Menu"});

  op->set_allow_activation(true);
  rt.step(0.016);
  EXPECT_TRUE(op->is_done());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(rt.scenes().is_loaded("Menu"));
  int late = 0;
  op->on_completed([&] { ++late; });
  EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
}

TEST_F(SceneLoadTest, AdditiveKeepsActiveSceneAndUnloadByNameRemovesFirstCopy) {
  rt.scenes().load_now("Menu", LoadMode::Single);
  rt.scenes().load_async("Overlay", LoadMode::Additive);
  rt.scenes().load_async("Overlay", LoadMode::Additive);
  // With the default number of load frames, one step finishes both loads.
  rt.step(0.016);
  auto scenes = rt.scenes().loaded_scenes();
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(rt.scenes().active_scene()->name(), "Menu");
  // Scenes are kept in load order, so index 1 is the older overlay. Both copies share a name, and
  // the id alone tells which one was removed.
  std::int64_t first_overlay = scenes[1]->id();

  EXPECT_TRUE(rt.scenes().unload_async("Overlay"));
  EXPECT_EQ(rt.scenes().loaded_scenes().size(), 3u) << "unloads apply at the end of the frame";
  rt.step(0.016);
  scenes = rt.scenes().loaded_scenes();
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_NE(scenes[1]->id(), first_overlay);
  // False means that no loaded scene has this name; the step after it must remove nothing.
  EXPECT_FALSE(rt.scenes().unload_async("Nowhere"));
  rt.step(0.016);
  EXPECT_EQ(rt.scenes().loaded_scenes().size(), 2u);
}

TEST_F(SceneLoadTest, UnknownSceneIsRefusedWithoutCrash) {
  // Callers have to check for null before using the operation or the scene.
  EXPECT_EQ(rt.scenes().load_async("Missing", LoadMode::Additive), nullptr);
  EXPECT_EQ(rt.scenes().load_now("Missing", LoadMode::Single), nullptr);
}

TEST_F(SceneLoadTest, SetActiveSceneAndFindObjectByScenePrefix) {
  rt.scenes().load_now("Menu", LoadMode::Single);
  rt.scenes().load_now("Game", LoadMode::Additive);
  EXPECT_TRUE(rt.scenes().set_active_scene("Game"));
  EXPECT_EQ(rt.scenes().active_scene()->name(), "Game");
  EXPECT_FALSE(rt.scenes().set_active_scene("Nope"));
  EXPECT_NE(rt.scenes().find_object("Game:Game"), nullptr);
  // An object named "Game" exists, but in the other scene, so the prefix must keep it from being
  // found.
  EXPECT_EQ(rt.scenes().find_object("Menu:Game"), nullptr);
}

TEST_F(SceneLoadTest, UnreferencedAssetsAreReleasedAfterEachLoad) {
  auto asset = std::make_shared<int>(7);
  std::vector<std::shared_ptr<int>> cache{asset};
  rt.scenes().add_asset_releaser([&] {
    auto before = cache.size();
    // The cache holds one reference itself, so a count of 1 means nobody else uses the asset. The
    // local pointer makes it 2 during the first load, which keeps the entry; after the reset the
    // next load drops it.
    std::erase_if(cache, [](const auto& a) { return a.use_count() == 1; });
    return static_cast<int>(before - cache.size());
  });
  rt.scenes().load_now("Menu", LoadMode::Single);
  EXPECT_EQ(cache.size(), 1u) << "still referenced";
  asset.reset();
  rt.scenes().load_async("Game", LoadMode::Single);
  rt.step(0.016);
  EXPECT_TRUE(cache.empty());
}

}  // namespace
