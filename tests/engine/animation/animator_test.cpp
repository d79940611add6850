// Named triggers play their clips on the next update: scale as a factor of the starting scale,
// tint and glow on the pieces' own materials; unknown triggers are dropped.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/space/flat_piece.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

AnimationClip fit_clip() {
  AnimationClip clip;
  clip.name = "Fit";
  clip.scale = {{0, {1, 1, 1}}, {0.2f, {1.2f, 1.2f, 1}}, {0.4f, {1, 1, 1}}};
  clip.color = {{0, Color::white()}, {0.4f, {1, 0.9f, 0.6f, 1}}};
  clip.glow = {{0, 0}, {0.2f, 1}, {0.4f, 0.5f}};
  return clip;
}

testing::HarnessOptions tenth_second_frames() {
  testing::HarnessOptions o;
  o.step = 0.1;
  return o;
}

TEST(Animator, FitTriggerPlaysItsClipOnce) {
  testing::Harness harness(tenth_second_frames());
  harness.scenes().register_builder("S", [](Scene&) {});
  Scene* s = harness.scenes().load_now("S", LoadMode::Single);
  SceneObject& o = s->create_object("Line");
  o.local_scale = {2, 2, 2};
  auto shared = std::make_shared<Material>();
  FlatPiece& piece = o.create_child("Body").add_component<FlatPiece>();
  piece.sharedMaterial = shared;
  Animator& animator = o.add_component<Animator>();
  animator.AddClip("fit", fit_clip());
  harness.advance_frames(1);

  animator.SetTrigger("nothing");
  harness.advance_frames(1);
  EXPECT_FALSE(animator.is_playing());

  animator.SetTrigger(Animator::StringToHash("fit"));
  harness.advance_frames(1);  // starts
  EXPECT_TRUE(animator.is_playing());
  harness.advance_frames(2);  // 0.2 s in
  EXPECT_NEAR(o.local_scale.x, 2.4f, 1e-4f);
  EXPECT_NEAR(o.local_scale.z, 2.0f, 1e-4f);
  EXPECT_NEAR(piece.drawn_material().glow, 1.0f, 1e-4f);
  harness.advance_frames(3);
  EXPECT_FALSE(animator.is_playing());
  EXPECT_NEAR(o.local_scale.x, 2.0f, 1e-4f);
  EXPECT_NEAR(piece.drawn_material().glow, 0.5f, 1e-4f);
  EXPECT_NEAR(piece.drawn_material().GetColor(Material::kColor).b, 0.6f, 1e-4f);
  EXPECT_EQ(shared->glow, 0.0f);  // the shared original is untouched
  EXPECT_EQ(animator.plays(), 1);
}

}  // namespace
}  // namespace engine
