/*
 * Fixes the order in which components get their hooks, from waking to destruction, across frames
 * and scene changes. Recorder components append each hook to one shared event list, and the tests
 * compare that list with an exact sequence after each load or step. Scenes are described by
 * builder functions that run when the scene is loaded. Many tests act from inside a hook, spawning
 * or destroying objects while the runtime is going through them, since that is where the order is
 * easiest to break.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace {

using engine::Component;
using engine::LoadMode;
using engine::Runtime;
using engine::Scene;
using engine::SceneObject;

// The list that all recorders write to, or null when nothing is listening. Whoever sets it must
// reset it before the list is destroyed.
std::vector<std::string>* g_events = nullptr;

// Records every hook as "<name>.<hook>" and can run an action inside a chosen hook.
class Recorder : public Component {
 public:
  // The actions below are empty unless a test sets them, usually in the scene builder before any
  // hook has run.
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  std::function<void(Recorder&)> on_wake_action, on_start_action, on_update_action,
      on_destroy_action;

 protected:
  void on_wake() override { log("wake", on_wake_action); }
  void on_enable() override { log("enable", {}); }
  void on_start() override { log("start", on_start_action); }
  void on_update() override { log("update", on_update_action); }
  void on_late_update() override { log("late", {}); }
  void on_disable() override { log("disable", {}); }
  void on_destroy() override { log("destroy", on_destroy_action); }

 private:
  void log(const char* hook, const std::function<void(Recorder&)>& action) {
    if (!g_events) return;  // the fixture has ended; teardown hooks are not recorded
    // The event is noted before the action runs, so whatever the action sets off appears after it:
    // a spawn in a.start reads "a.start", "n.wake", "n.enable".
    g_events->push_back(name_ + "." + hook);
    if (action) action(*this);
  }
  std::string name_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  // Runs before the fixture's members are destroyed, so the hooks that fire while the runtime is
  // torn down find null and record nothing.
  void TearDown() override { g_events = nullptr; }
  // Hands over the events so far and leaves the list empty, so each check sees only what happened
  // since the last one.
  std::vector<std::string> take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
  Runtime runtime;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInDocumentedOrderAcrossFrames) {
  runtime.scenes().register_builder("S", [](Scene& s) {
    s.create_object("A").add_component<Recorder>("a");
    s.create_object("B").add_component<Recorder>("b");
  });
  runtime.scenes().load_now("S", LoadMode::Single);
  // Loading wakes and enables one object fully before the next; start waits for the first step.
  EXPECT_EQ(take(), (Events{"a.wake", "a.enable", "b.wake", "b.enable"}));
  runtime.step(0.016);
  // Within a step the phases are separate: everyone starts, then everyone updates, then the late
  // updates follow.
  EXPECT_EQ(take(), (Events{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
  runtime.step(0.016);
  EXPECT_EQ(take(), (Events{"a.update", "b.update", "a.late", "b.late"}));
  runtime.scenes().find_object("A")->destroy();
  EXPECT_TRUE(take().empty()) << "destruction waits for the end of the frame";
  runtime.step(0.016);
  // A gets no update in this frame, as it was marked before the frame began; its own teardown
  // comes after the late updates.
  EXPECT_EQ(take(), (Events{"b.update", "b.late", "a.disable", "a.destroy"}));
}

struct SpawnCase {
  const char* hook;
  Events frame1;  // events of the frame in which the spawn happens (frame after load)
  Events frame2;
};

class SpawnDuringHook : public LifecycleTest, public ::testing::WithParamInterface<SpawnCase> {};

// The new object wakes and is enabled at once, inside the hook that creates it, but gets no start,
// update or late update until the next frame. Both rows of the table show the same rule for
// different hooks.
TEST_P(SpawnDuringHook, ObjectCreatedInAnotherHookJoinsWithoutBreakingTraversal) {
  const SpawnCase& c = GetParam();
  std::string hook = c.hook;
  runtime.scenes().register_builder("S", [hook](Scene& s) {
    auto& r = s.create_object("A").add_component<Recorder>("a");
    // The scene is reached through the recorder passed in, so the lambda holds no reference to
    // anything local to the builder.
    auto spawn = [](Recorder& self) {
      self.object().scene()->create_object("N").add_component<Recorder>("n");
    };
    if (hook == "start") r.on_start_action = spawn;
    if (hook == "update")
      r.on_update_action = [spawn, done = false](Recorder& self) mutable {
        // Update runs every frame, so the flag limits this to one spawn; otherwise the second
        // frame would wake another N. The start hook needs no such guard because it runs once.
        if (!done) spawn(self);
        done = true;
      };
  });
  runtime.scenes().load_now("S", LoadMode::Single);
  // Drops the events of loading, so the first frame is compared alone.
  take();
  runtime.step(0.016);
  EXPECT_EQ(take(), c.frame1);
  runtime.step(0.016);
  EXPECT_EQ(take(), c.frame2);
}

// The hook name becomes part of the test name, which GoogleTest allows only letters, digits and
// underscores in.
INSTANTIATE_TEST_SUITE_P(
    Table, SpawnDuringHook,
    ::testing::Values(SpawnCase{"start",
                                {"a.start", "n.wake", "n.enable", "a.update", "a.late"},
                                {"n.start", "a.update", "n.update", "a.late", "n.late"}},
                      SpawnCase{"update",
                                {"a.start", "a.update", "n.wake", "n.enable", "a.late"},
                                {"n.start", "a.update", "n.update", "a.late", "n.late"}}),
    [](const auto& info) { return std::string(info.param.hook); });

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredAndStopsFurtherUpdates) {
  runtime.scenes().register_builder("S", [](Scene& s) {
    auto& a = s.create_object("A").add_component<Recorder>("a");
    s.create_object("B").add_component<Recorder>("b");
    // B is marked first, so it is also torn down first, although A was created before it. A has no
    // late update because it marked itself during its update.
    a.on_update_action = [](Recorder& self) {
      self.object().scene()->find("B")->destroy();
      self.object().destroy();
    };
  });
  runtime.scenes().load_now("S", LoadMode::Single);
  take();
  runtime.step(0.016);
  // B is skipped from the moment it is marked; both go at the end of the frame.
  EXPECT_EQ(take(), (Events{"a.start", "b.start", "a.update", "b.disable", "b.destroy", "a.disable",
                            "a.destroy"}));
  EXPECT_EQ(runtime.scenes().find_object("A"), nullptr);
  EXPECT_EQ(runtime.scenes().find_object("B"), nullptr);
}

TEST_F(LifecycleTest, DestroyHookMayDestroyOthers) {
  runtime.scenes().register_builder("S", [](Scene& s) {
    auto& a = s.create_object("A").add_component<Recorder>("a");
    s.create_object("B").add_component<Recorder>("b");
    // B is marked while the end-of-frame teardown is already under way, and still has to go in
    // that same step.
    a.on_destroy_action = [](Recorder& self) { self.object().scene()->find("B")->destroy(); };
  });
  runtime.scenes().load_now("S", LoadMode::Single);
  runtime.step(0.016);
  take();
  runtime.scenes().find_object("A")->destroy();
  runtime.step(0.016);
  // B had its normal frame before A's destroy hook marked it, hence its update and late update at
  // the front.
  EXPECT_EQ(take(),
            (Events{"b.update", "b.late", "a.disable", "a.destroy", "b.disable", "b.destroy"}));
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationEnablesWithoutSecondWake) {
  runtime.scenes().register_builder("S", [](Scene& s) {
    auto& parent = s.create_object("P");
    parent.add_component<Recorder>("p");
    // The recorder on the child shows whether a change to the parent reaches the objects below it.
    parent.create_child("C").add_component<Recorder>("c");
  });
  runtime.scenes().load_now("S", LoadMode::Single);
  runtime.step(0.016);
  take();
  SceneObject* p = runtime.scenes().find_object("P");
  p->set_active(false);
  // Takes effect inside the call, without waiting for a step, and goes from parent to child.
  EXPECT_EQ(take(), (Events{"p.disable", "c.disable"}));
  runtime.step(0.016);
  EXPECT_TRUE(take().empty()) << "inactive objects get no updates";
  p->set_active(true);
  // Enable alone: waking happens once in a component's life, not each time its object becomes
  // active.
  EXPECT_EQ(take(), (Events{"p.enable", "c.enable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenFirstActivated) {
  runtime.scenes().register_builder("S", [](Scene& s) {
    auto& o = s.create_object("O");
    o.add_component<Recorder>("o");
    // This runs inside the builder, before the scene goes live, so the component has not been
    // woken yet and now won't be.
    o.set_active(false);
  });
  runtime.scenes().load_now("S", LoadMode::Single);
  runtime.step(0.016);
  EXPECT_TRUE(take().empty());
  runtime.scenes().find_object("O")->set_active(true);
  // The first activation makes up for the missed wake at once; start still waits for the next
  // step.
  EXPECT_EQ(take(), (Events{"o.wake", "o.enable"}));
  runtime.step(0.016);
  EXPECT_EQ(take(), (Events{"o.start", "o.update", "o.late"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButIsNotEnabled) {
  runtime.scenes().register_builder(
      "S", [](Scene& s) { s.create_object("O").add_component<Recorder>("o").set_enabled(false); });
  runtime.scenes().load_now("S", LoadMode::Single);
  // Waking depends on the object being active, not on the component being enabled, so only the
  // enable hook is held back.
  EXPECT_EQ(take(), (Events{"o.wake"}));
  runtime.step(0.016);
  EXPECT_TRUE(take().empty());
  runtime.scenes().find_object("O")->get_component<Recorder>()->set_enabled(true);
  EXPECT_EQ(take(), (Events{"o.enable"}));
}

TEST_F(LifecycleTest, SingleLoadReplacesScenesButSurvivorsStay) {
  runtime.scenes().register_builder("First", [](Scene& s) {
    s.create_object("Keep").add_component<Recorder>("keep");
    s.create_object("Gone").add_component<Recorder>("gone");
  });
  runtime.scenes().register_builder(
      "Second", [](Scene& s) { s.create_object("New").add_component<Recorder>("new"); });
  runtime.scenes().load_now("First", LoadMode::Single);
  // Must happen before the second load, which removes everything in the old scene that is not
  // marked.
  runtime.scenes().find_object("Keep")->mark_survive_scene_changes();
  runtime.step(0.016);
  take();
  runtime.scenes().load_async("Second", LoadMode::Single);
  runtime.step(0.016);
  // The asynchronous load is carried out at the end of the step: the old scene finishes its frame,
  // is torn down, and only then does the new one wake. Keep gets neither disable nor destroy.
  EXPECT_EQ(take(), (Events{"keep.update", "gone.update", "keep.late", "gone.late", "gone.disable",
                            "gone.destroy", "new.wake", "new.enable"}));
  EXPECT_NE(runtime.scenes().find_object("Keep"), nullptr);
  EXPECT_EQ(runtime.scenes().active_scene()->name(), "Second");
}

}  // namespace

namespace {

// Moves its own object out of the scene while that scene is still waking its roots, which changes
// the list being walked.
class Survivor : public engine::Component {
 protected:
  void on_wake() override { object().mark_survive_scene_changes(); }
};

TEST(SceneGoLiveTest, RootThatMovesToSurvivorsWhileWakingDoesNotHideTheNextRoot) {
  Runtime rt;
  std::vector<std::string> events;
  // This test has no fixture, so it connects its own list to the recorders.
  g_events = &events;
  rt.scenes().register_builder("S", [](Scene& s) {
    s.create_object("First").add_component<Survivor>();
    s.create_object("Second").add_component<Recorder>("second");
  });
  rt.scenes().load_now("S", LoadMode::Single);
  // Once First leaves, Second takes its place in the list; a walk that simply went on to the next
  // index would skip it and record nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"second.wake", "second.enable"}));
  // The prefix names the scene to search, so this shows that First really moved to the survivors.
  EXPECT_NE(rt.scenes().find_object("Survivors:First"), nullptr);
  // Needed before the end of the test: the list was declared after the runtime and is destroyed
  // first, so hooks fired by the runtime's teardown would write to a dead list.
  g_events = nullptr;
}

}  // namespace
