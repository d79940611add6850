/*
 * Steps a Runtime by hand, 60 frames to the second, and checks on which frame routines and tweens
 * resume, finish or stop. Routines append "name@frame" marks to a list in the fixture, so one
 * comparison checks both order and timing. Tweens are started by free functions that take no
 * runtime, yet they advance with the same rt.step calls, so their tests reuse the fixture. The
 * ease table and the fixed-step counter at the end work without a runtime.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ease.h"
#include "engine/core/routine_waits.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/tween_runner.h"
#include "engine/log/log_capture.h"

namespace {

using engine::LoadMode;
using engine::Routine;
using engine::Runtime;

// At this step a time in seconds times 60 gives the number of frames: 0.5 s is 30 steps.
constexpr double kStep = 1.0 / 60.0;

// Loads scene "S", whose one object owns the routines under test. "Extra" is registered but not
// loaded, so a routine can load it later.
class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.scenes().register_builder("S", [](engine::Scene& s) { s.create_object("Owner"); });
    rt.scenes().register_builder("Extra", [](engine::Scene& s) { s.create_object("X"); });
    rt.scenes().load_now("S", LoadMode::Single);
    owner = rt.scenes().find_object("Owner");
  }
  // Frame in which each mark was reached.
  void mark(const std::string& what) {
    // The frame count is still 0 before the first step, so a mark made inside start_routine reads
    // "@0".
    marks.push_back(what + "@" + std::to_string(rt.time().frame_count()));
  }
  Runtime rt;
  engine::SceneObject* owner = nullptr;
  std::vector<std::string> marks;
};

TEST_F(RoutineTest, WaitsResumeOnTheExpectedFrames) {
  // A coroutine lambda keeps its captures in the closure, not in the coroutine frame, so the
  // closure has to be a named local that outlives the routine.
  auto routine = [this]() -> Routine {
    mark("begin");
    co_await engine::next_frame();
    mark("next");
    co_await engine::wait_seconds(1.0);
    mark("1s");
    co_await engine::wait_until([this] { return rt.time().frame_count() >= 70; });
    mark("until");
  };
  owner->start_routine(routine());
  for (int i = 0; i < 80; ++i) rt.step(kStep);
  // The body runs at once up to its first co_await, hence begin@0. The one-second wait starts on
  // frame 1 and ends 60 frames later, on 61; the condition then holds from frame 70.
  EXPECT_EQ(marks, (std::vector<std::string>{"begin@0", "next@1", "1s@61", "until@70"}));
}

TEST_F(RoutineTest, GameTimeWaitFollowsTimeScaleButUnscaledDoesNot) {
  auto scaled = [this]() -> Routine {
    co_await engine::wait_seconds(0.5);
    mark("scaled");
  };
  auto unscaled = [this]() -> Routine {
    co_await engine::wait_seconds_unscaled(0.5);
    mark("unscaled");
  };
  // At half speed a step adds 1/120 s of game time, so 0.5 s takes 60 steps, while the unscaled
  // wait still takes 30.
  rt.time().set_time_scale(0.5f);
  owner->start_routine(scaled());
  owner->start_routine(unscaled());
  for (int i = 0; i < 70; ++i) rt.step(kStep);
  EXPECT_EQ(marks, (std::vector<std::string>{"unscaled@30", "scaled@60"}));
}

TEST_F(RoutineTest, StopHandleAndOwnerDestructionEndTheRoutine) {
  int ticks = 0;
  auto forever = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await engine::next_frame();
    }
  };
  auto handle = owner->start_routine(forever());
  rt.step(kStep);
  rt.step(kStep);
  // One tick comes from start_routine itself and one from each of the two steps.
  EXPECT_EQ(ticks, 3);
  handle.stop();
  EXPECT_FALSE(handle.is_running());
  rt.step(kStep);
  EXPECT_EQ(ticks, 3);

  auto second = owner->start_routine(forever());
  // The fourth tick came from starting the second routine. The owner goes before the next step, so
  // that step must not add a fifth.
  owner->destroy();
  rt.step(kStep);
  EXPECT_FALSE(second.is_running());
  EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, RoutineMayStopItselfAndAwaitNestedRoutinesTweensAndLoads) {
  // Captured by reference and read on frame 36, long after start_routine has returned and filled
  // it in.
  engine::RoutineHandle self;
  auto child = [this]() -> Routine {
    co_await engine::wait_seconds(0.1);
    mark("child");
  };
  auto parent = [&, this]() -> Routine {
    co_await child();
    mark("after-child");
    co_await engine::tween_float(0, 1, 0.5, {});
    mark("tween");
    // load_async returns null for a name with no builder, so this dereference relies on SetUp
    // having registered "Extra".
    co_await *rt.scenes().load_async("Extra", LoadMode::Additive);
    mark("loaded");
    // The body is running when it stops itself, so it goes on to its next co_await and is not
    // resumed from there.
    self.stop();
    co_await engine::next_frame();
    mark("never");
  };
  self = owner->start_routine(parent());
  for (int i = 0; i < 60; ++i) rt.step(kStep);
  // The child takes 0.1 s, 6 frames, and its parent goes on in that same frame. The tween adds 30
  // frames, and the load finishes within the frame that started it.
  EXPECT_EQ(marks, (std::vector<std::string>{"child@6", "after-child@6", "tween@36", "loaded@36"}));
  EXPECT_FALSE(self.is_running());
}

TEST_F(RoutineTest, ExceptionInsideRoutineIsLoggedNotThrown) {
  auto bad = []() -> Routine {
    co_await engine::next_frame();
    throw std::runtime_error("boom");
  };
  auto h = owner->start_routine(bad());
  // The routine passes its co_await during this step, so the throw happens inside rt.step, which
  // must still return normally.
  EXPECT_NO_THROW(rt.step(kStep));
  EXPECT_FALSE(h.is_running());
}

// A failure deep inside stops every routine awaiting it, with one log line for the failure.
TEST_F(RoutineTest, ANestedRoutineThatThrowsStopsItsParents) {
  for (bool waitFirst : {false, true}) {
    SCOPED_TRACE(waitFirst ? "throws after a wait" : "throws at once");
    marks.clear();
    auto bad = [waitFirst]() -> Routine {
      // A co_await in the body makes this a coroutine even when the branch is not taken, so the
      // exception goes through Routine instead of leaving the call bad().
      if (waitFirst) co_await engine::next_frame();
      throw std::runtime_error("boom");
    };
    auto middle = [&, this]() -> Routine {
      co_await bad();
      mark("after-bad");
    };
    auto parent = [&, this]() -> Routine {
      co_await middle();
      mark("after-middle");
      co_await engine::next_frame();
      mark("later");
    };
    // Made before start_routine because the case without a wait fails there, before any step.
    engine::log::LogCapture log;
    auto h = owner->start_routine(parent());
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(rt.step(kStep));
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(marks.empty()) << marks.front();
    EXPECT_FALSE(h.is_running());
    EXPECT_EQ(log.count("routine stopped by an exception: boom"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST_F(RoutineTest, ANestedRoutineThatStopsItsRoutineDoesNotResumeItsParent) {
  engine::RoutineHandle self;
  auto child = [&]() -> Routine {
    co_await engine::next_frame();
    // The child ends right after the stop. A finished child normally resumes its parent, which
    // must not happen here; the second step would show a late resume.
    self.stop();
  };
  auto parent = [&, this]() -> Routine {
    co_await child();
    mark("after-child");
  };
  self = owner->start_routine(parent());
  rt.step(kStep);
  rt.step(kStep);
  EXPECT_TRUE(marks.empty());
  EXPECT_FALSE(self.is_running());
}

class TweenTest : public RoutineTest {};

TEST_F(TweenTest, OneSecondTweenEndsOnFrameSixtyWithCompletionCallback) {
  std::vector<float> values;
  int completed = 0;
  engine::TweenOptions o;
  o.ease = engine::Ease::Linear;
  o.on_complete = [&] { ++completed; };
  // The setter runs once per step and not on creation, so 60 steps give 60 values. Index 29 is
  // step 30, half way, hence 5.
  auto t = engine::tween_float(
      0, 10, 1.0, [&](float v) { values.push_back(v); }, o);
  for (int i = 0; i < 59; ++i) rt.step(kStep);
  EXPECT_TRUE(t.is_active());
  EXPECT_EQ(completed, 0);
  rt.step(kStep);
  EXPECT_TRUE(t.is_complete());
  EXPECT_EQ(completed, 1);
  ASSERT_EQ(values.size(), 60u);
  EXPECT_NEAR(values[29], 5.0f, 1e-3);
  EXPECT_FLOAT_EQ(values.back(), 10.0f);
}

TEST_F(TweenTest, KillStopsWithoutCallbackAndUnscaledIgnoresTimeScale) {
  int completed = 0;
  // Starts outside the tween's range, so reading 0 later proves that the setter was called while
  // time stood still.
  float last = -1;
  engine::TweenOptions scaled;
  scaled.on_complete = [&] { ++completed; };
  auto a = engine::tween_float(
      0, 1, 1.0, [&](float v) { last = v; }, scaled);
  engine::TweenOptions unscaled;
  unscaled.unscaled = true;
  bool unscaled_done = false;
  unscaled.on_complete = [&] { unscaled_done = true; };
  engine::tween_float(0, 1, 0.5, {}, unscaled);
  rt.time().set_time_scale(0);
  for (int i = 0; i < 30; ++i) rt.step(kStep);
  EXPECT_TRUE(unscaled_done);
  EXPECT_FLOAT_EQ(last, 0.0f);
  a.kill();
  rt.time().set_time_scale(1);
  // 90 steps are 1.5 s, enough for the one-second tween to finish if kill() had not ended it.
  for (int i = 0; i < 90; ++i) rt.step(kStep);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(a.is_active());
}

TEST_F(TweenTest, ZeroDurationCompletesNextFrameAndLinkedTweenDiesWithObject) {
  bool done = false;
  engine::TweenOptions o;
  o.on_complete = [&] { done = true; };
  // Even with no duration, completion waits for the next step and does not happen inside this
  // call.
  engine::tween_float(0, 1, 0, {}, o);
  EXPECT_FALSE(done);
  rt.step(kStep);
  EXPECT_TRUE(done);

  auto t = engine::tween_position(*owner, {5, 0, 0}, 1.0);
  rt.step(kStep);
  owner->destroy();
  rt.step(kStep);
  EXPECT_FALSE(t.is_active());
  // Neither active nor complete: this is how a tween that was cut off differs from one that
  // reached its end.
  EXPECT_FALSE(t.is_complete());
}

struct EaseCase {
  engine::Ease ease;
  float at_half;
  bool overshoots;  // leaves 0..1 somewhere
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, EndpointsHalfwayAndOvershoot) {
  const auto& c = GetParam();
  EXPECT_FLOAT_EQ(engine::apply_ease(c.ease, 0), 0);
  EXPECT_FLOAT_EQ(engine::apply_ease(c.ease, 1), 1);
  EXPECT_NEAR(engine::apply_ease(c.ease, 0.5f), c.at_half, 1e-3);
  bool left = false;
  // The ends are left out as they are checked above. InOutBack is exactly 0.5 half way, so only
  // this sampling shows that it leaves the range.
  for (int i = 1; i < 100; ++i) {
    float v = engine::apply_ease(c.ease, i / 100.0f);
    left = left || v < 0 || v > 1;
  }
  EXPECT_EQ(left, c.overshoots) << engine::ease_name(c.ease);
}

// Out curves mirror In curves, so their halfway values add up to 1: 0.125 and 0.875 for cubic,
// -0.0877 and 1.0877 for back. InOut curves cross at 0.5.
INSTANTIATE_TEST_SUITE_P(Eases, EaseTable,
                         ::testing::Values(EaseCase{engine::Ease::Linear, 0.5f, false},
                                           EaseCase{engine::Ease::InQuad, 0.25f, false},
                                           EaseCase{engine::Ease::OutQuad, 0.75f, false},
                                           EaseCase{engine::Ease::InOutQuad, 0.5f, false},
                                           EaseCase{engine::Ease::InCubic, 0.125f, false},
                                           EaseCase{engine::Ease::OutCubic, 0.875f, false},
                                           EaseCase{engine::Ease::InOutCubic, 0.5f, false},
                                           EaseCase{engine::Ease::InSine, 0.2929f, false},
                                           EaseCase{engine::Ease::OutSine, 0.7071f, false},
                                           EaseCase{engine::Ease::InOutSine, 0.5f, false},
                                           EaseCase{engine::Ease::InBack, -0.0877f, true},
                                           EaseCase{engine::Ease::OutBack, 1.0877f, true},
                                           EaseCase{engine::Ease::InOutBack, 0.5f, true}),
                         [](const auto& info) {
                           // GoogleTest builds the test name from this, so ease names must be
                           // unique and hold only letters, digits or underscores.
                           return std::string(engine::ease_name(info.param.ease));
                         });

TEST(GameTimeTest, FixedStepCounterKeepsRemainder) {
  engine::GameTime t;
  t.set_fixed_step(0.02);
  int steps = 0;
  for (int i = 0; i < 60; ++i) {
    // A frame of 0.0167 s is shorter than the 0.02 s step, so without a carried remainder no step
    // would ever be due. With it, 50 frames give one step and 10 give none.
    t.advance(1.0 / 60.0);
    steps += t.fixed_steps_this_frame();
  }
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(t.fixed_step_count(), 50);
  EXPECT_NEAR(t.time(), 1.0, 1e-9);
}

}  // namespace
