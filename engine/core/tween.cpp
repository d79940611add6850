/*
 * Interpolates values over time. Adding a tween puts a shared TweenState in the runner, and step
 * advances it and passes the eased progress to its apply function. Killing and completing both
 * resume the waiting routines, but only completing applies the end value and runs the callbacks.
 * Ended states stay in the list until the sweep at the end of step. The free functions build the
 * apply functions and need a current Runtime.
 */
#include "engine/core/tween.h"

#include <algorithm>

#include "engine/core/game_time.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/tween_runner.h"

namespace engine {

namespace {
// The list is emptied before any resumer runs, so nothing a resumed routine does to the state can
// disturb this loop.
void release_waiting(TweenState& s) {
  auto waiting = std::move(s.waiting);
  s.waiting.clear();
  for (auto& r : waiting) r();
}

void finish(const std::shared_ptr<TweenState>& s) {
  // Set before outside code runs, so a callback that calls kill() or complete() on this tween
  // finds it inactive. The end value then goes out ahead of the callbacks, which can rely on it.
  s->completed = true;
  if (s->apply) s->apply(apply_ease(s->ease, 1.0f));
  auto callbacks = std::move(s->on_complete);
  s->on_complete.clear();
  for (auto& cb : callbacks)
    if (cb) cb();
  release_waiting(*s);
}
}  // namespace

void TweenHandle::kill() {
  if (!is_active()) return;
  // The extra reference keeps the state alive if a resumed routine drops or reassigns this handle.
  auto keep = state_;
  keep->killed = true;
  release_waiting(*keep);
}

void TweenHandle::complete() {
  if (!is_active()) return;
  finish(state_);
}

void TweenHandle::on_complete(std::function<void()> callback) {
  if (state_ && callback) state_->on_complete.push_back(std::move(callback));
}

float TweenHandle::progress() const {
  if (!state_) return 0;
  if (state_->completed) return 1;
  return state_->duration > 0
             ? static_cast<float>(std::min(1.0, state_->elapsed / state_->duration))
             : 0.0f;
}

// Needs a non-null state_. await_ready ensures that under co_await by reporting an empty handle as
// ready.
void TweenHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  state_->waiting.push_back(RoutineResumer{routine_state_of(h), h});
}

TweenHandle TweenRunner::add(double duration, std::function<void(float)> apply,
                             TweenOptions options) {
  auto s = std::make_shared<TweenState>();
  // A negative duration becomes 0, which ends the tween on its first step.
  s->duration = duration < 0 ? 0 : duration;
  s->ease = options.ease;
  s->unscaled = options.unscaled;
  s->link = options.link;
  s->apply = std::move(apply);
  if (options.on_complete) s->on_complete.push_back(std::move(options.on_complete));
  s->created_frame = Runtime::exists() ? Runtime::current().time().frame_count() : 0;
  tweens_.push_back(s);
  return TweenHandle(s);
}

void TweenRunner::step(const GameTime& time) {
  constexpr double kEpsilon = 1e-9;
  // Callbacks may add tweens; iterate over the ones present when the step began.
  auto current = tweens_;
  for (auto& s : current) {
    // Checked per tween, because an earlier callback in this loop may have killed a later one. A
    // tween created in frame 10 is skipped in frame 10 and moves in frame 11.
    if (s->killed || s->completed || s->created_frame >= time.frame_count()) continue;
    s->elapsed += s->unscaled ? time.unscaled_delta() : time.delta();
    // The epsilon absorbs rounding: ten double steps of 0.1 sum to just under 1.0 and still end a
    // one-second tween. A zero duration always lands here, so the division below never meets it.
    if (s->elapsed + kEpsilon >= s->duration) {
      finish(s);
    } else if (s->apply) {
      s->apply(apply_ease(s->ease, static_cast<float>(s->elapsed / s->duration)));
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const auto& s) { return s->killed || s->completed; }),
                tweens_.end());
}

void TweenRunner::kill_linked(const SceneObject* object) {
  for (auto& s : tweens_) {
    if (s->link == object && !s->killed && !s->completed) TweenHandle(s).kill();
  }
}

std::size_t TweenRunner::active_count() const {
  return static_cast<std::size_t>(std::count_if(
      tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->killed && !s->completed; }));
}

namespace {
TweenRunner& runner() {
  return Runtime::current().tweens();
}

// tween_value finds the vector overloads through their argument types, but float has no such
// lookup, so this one must be declared before the template. Progress above 1 extrapolates: from 2
// to 6 at 1.1 gives 6.4.
float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Every value tween is the same interpolation; only the value type differs.
template <class T>
TweenHandle tween_value(T from, T to, double duration, std::function<void(T)> setter,
                        TweenOptions options) {
  return runner().add(
      duration,
      [=](float t) {
        if (setter) setter(lerp(from, to, t));
      },
      std::move(options));
}

}  // namespace

TweenHandle tween_float(float from, float to, double duration, std::function<void(float)> setter,
                        TweenOptions options) {
  return tween_value(from, to, duration, std::move(setter), std::move(options));
}

TweenHandle tween_vec2(Vec2 from, Vec2 to, double duration, std::function<void(Vec2)> setter,
                       TweenOptions options) {
  return tween_value(from, to, duration, std::move(setter), std::move(options));
}

TweenHandle tween_vec3(Vec3 from, Vec3 to, double duration, std::function<void(Vec3)> setter,
                       TweenOptions options) {
  return tween_value(from, to, duration, std::move(setter), std::move(options));
}

TweenHandle tween_color(Color from, Color to, double duration, std::function<void(Color)> setter,
                        TweenOptions options) {
  return tween_value(from, to, duration, std::move(setter), std::move(options));
}

TweenHandle tween_position(SceneObject& object, Vec3 to, double duration, TweenOptions options) {
  // The setter holds a raw pointer, so the link lets kill_linked stop the tween when the object
  // goes away. A link chosen by the caller is kept.
  if (!options.link) options.link = &object;
  SceneObject* o = &object;
  return tween_vec3(
      object.local_position, to, duration, [o](Vec3 v) { o->local_position = v; },
      std::move(options));
}

TweenHandle tween_scale(SceneObject& object, Vec3 to, double duration, TweenOptions options) {
  if (!options.link) options.link = &object;
  SceneObject* o = &object;
  return tween_vec3(
      object.local_scale, to, duration, [o](Vec3 v) { o->local_scale = v; }, std::move(options));
}

TweenHandle tween_rotation(SceneObject& object, Quat to, double duration, TweenOptions options) {
  if (!options.link) options.link = &object;
  SceneObject* o = &object;
  Quat from = object.local_rotation;
  return runner().add(
      duration, [=](float t) { o->local_rotation = slerp(from, to, t); }, std::move(options));
}

TweenHandle tween_world_position(SceneObject& object, Vec3 to, double duration,
                                 TweenOptions options) {
  if (!options.link) options.link = &object;
  SceneObject* o = &object;
  return tween_vec3(
      object.world_position(), to, duration, [o](Vec3 v) { o->set_world_position(v); },
      std::move(options));
}

TweenHandle tween_world_rotation(SceneObject& object, Quat to, double duration,
                                 TweenOptions options) {
  if (!options.link) options.link = &object;
  SceneObject* o = &object;
  // The start is read once, at the call, while each step sets a world rotation afresh, so parents
  // may move meanwhile.
  Quat from = object.world_rotation();
  return runner().add(
      duration, [=](float t) { o->set_world_rotation(slerp(from, to, t)); }, std::move(options));
}

}  // namespace engine
