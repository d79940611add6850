// World and local transforms through nested scales and turns, world-space tweens, and the
// fixed physics step hook.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/tween_runner.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// The default tolerance suits a few multiplications; results of a tween are compared with a wider
// one.
void expect_near(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
 protected:
  testing::Harness harness;
  Scene* scene = nullptr;
  void SetUp() override {
    harness.scenes().register_builder("Space", [](Scene&) {});
    scene = harness.scenes().load_now("Space", LoadMode::Single);
  }
};

TEST_F(TransformTest, NestedScalesAndTurnsComposeExactly) {
  SceneObject& a = scene->create_object("A");
  a.local_position = {1, 0, 0};
  a.local_scale = {2, 2, 2};
  a.local_rotation = Quat::axis_angle({0, 0, 1}, 90);
  SceneObject& b = a.create_child("B");
  b.local_position = {1, 0, 0};
  b.local_scale = {3, 3, 3};
  SceneObject& c = b.create_child("C");
  c.local_position = {0, 1, 0};
  // C sits 1 up in B (scaled 3, then 2) and B sits 1 right in A (scaled 2, turned 90 degrees).
  expect_near(b.world_position(), {1, 2, 0});
  // C's {0,1,0} becomes {0,3,0} under B's scale and {1,3,0} after B's offset. A doubles it to
  // {2,6,0}, turns it to {-6,2,0} and adds its own 1 to x, giving {-5,2,0}.
  expect_near(c.world_position(), {1 - 6, 2, 0});
  expect_near(c.world_scale(), {6, 6, 6});
  expect_near(c.world_to_local(c.local_to_world({0.25f, -0.5f, 2})), {0.25f, -0.5f, 2});
  // The setter has to go back through both parents' scales and turns to find the local position
  // that gives this world position.
  c.set_world_position({4, 5, 6});
  expect_near(c.world_position(), {4, 5, 6});
}

TEST_F(TransformTest, WorldTweensEndOnTheWorldTargetUnderAMovingParent) {
  SceneObject& parent = scene->create_object("Parent");
  parent.local_position = {10, 0, 0};
  // With the parent offset and turned, a tween that wrote its target into the local values would
  // end somewhere else.
  parent.local_rotation = Quat::axis_angle({0, 1, 0}, 30);
  SceneObject& child = parent.create_child("Child");
  const Quat to = Quat::axis_angle({1, 0, 0}, 40);
  tween_world_position(child, {0, 1, 2}, 0.5);
  tween_world_rotation(child, to, 0.5);
  harness.advance_seconds(0.25);
  // Half way through the tween the child must still be well short of its target, so a jump
  // straight to the end fails here.
  EXPECT_GT((child.world_position() - Vec3{0, 1, 2}).length(), 0.5f);
  harness.advance_seconds(0.5);
  expect_near(child.world_position(), {0, 1, 2}, 1e-4f);
  // Compares the angle between the two turns, as q and -q stand for the same rotation.
  EXPECT_NEAR(Quat::angle_degrees(child.world_rotation(), to), 0.0f, 0.05f);
}

TEST_F(TransformTest, FixedStepHookRunsOncePerStepDue) {
  int steps = 0;
  harness.runtime().time().set_fixed_step(0.02);
  harness.runtime().add_frame_hook(FramePhase::FixedStep, [&] { ++steps; });
  harness.advance_frames(60);  // one second at 60 frames a second
  // One second holds 50 steps of 0.02 s; a hook run once per frame would count 60.
  EXPECT_EQ(steps, 50);
}

}  // namespace
}  // namespace engine
