/*
 * Turns raw pointer, wheel and keyboard events into per-frame state and calls on the user
 * interface. The push functions only queue; begin_frame() clears the frame's flags, then apply()
 * replays the queue in arrival order. Pointer events update the shared position, the velocity
 * samples and the router, while text and editing keys go to the focused field. Positions and
 * velocity stay in screen pixels and are converted to canvas units just before they reach the
 * router.
 */
#include "engine/ui/input.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text_field.h"

namespace engine {

namespace {
// Not owned: the constructor sets it and the destructor clears it, so current() may be called only
// while exists() is true.
Input* g_current = nullptr;
// Pointer samples older than this do not count towards the flick velocity.
constexpr double kVelocityWindow = 0.1;
}  // namespace

Input::Input(Runtime& runtime) : runtime_(&runtime), router_(std::make_unique<PointerRouter>()) {
  if (g_current) log::error("a second input system was created; the newest one is current");
  g_current = this;
  hook_id_ = runtime.add_frame_hook(FramePhase::BeforeUpdate,
                                    [this] { begin_frame(runtime_->time().unscaled_delta()); });
}

Input::~Input() {
  // The hook captures this, so it must not outlive the object; a runtime that has ended or been
  // replaced is only compared by address, not called.
  if (Runtime::exists() && &Runtime::current() == runtime_) runtime_->remove_frame_hook(hook_id_);
  if (g_current == this) g_current = nullptr;
}

Input& Input::current() {
  return *g_current;
}

bool Input::exists() {
  return g_current != nullptr;
}

// The key is filler here; apply() reads it for Kind::Key alone.
void Input::push_pointer_down(Vec2 p) {
  queue_.push_back({Event::Kind::Down, p, {}, Key::Enter});
}
void Input::push_pointer_move(Vec2 p) {
  queue_.push_back({Event::Kind::Move, p, {}, Key::Enter});
}
void Input::push_pointer_up(Vec2 p) {
  queue_.push_back({Event::Kind::Up, p, {}, Key::Enter});
}
void Input::push_text(std::string utf8) {
  queue_.push_back({Event::Kind::Text, {}, std::move(utf8), Key::Enter});
}
void Input::push_paste(std::string utf8) {
  queue_.push_back({Event::Kind::Paste, {}, std::move(utf8), Key::Enter});
}
void Input::push_key(Key key) {
  queue_.push_back({Event::Kind::Key, {}, {}, key});
}
void Input::push_back() {
  queue_.push_back({Event::Kind::Back, {}, {}, Key::Escape});
}
void Input::push_wheel(Vec2 position, float steps) {
  queue_.push_back({Event::Kind::Wheel, position, {}, Key::Enter, steps});
}

void Input::push_secondary_down(Vec2 position) {
  queue_.push_back({Event::Kind::SecondaryDown, position, {}, Key::Enter});
}
void Input::push_secondary_up(Vec2 position) {
  queue_.push_back({Event::Kind::SecondaryUp, position, {}, Key::Enter});
}

// The new focus is stored before the old field is blurred, so a release_focus() from the old field
// no longer matches and cannot clear it.
void Input::set_focused_field(TextField* field) {
  if (focused_ == field) return;
  TextField* old = focused_;
  focused_ = field;
  if (old) old->blur();
}

void Input::release_focus(const TextField* field) {
  if (focused_ == field) focused_ = nullptr;
}

// A press and a release queued together set both flags in one frame and leave pointer_down()
// false.
void Input::begin_frame(double unscaled_delta) {
  clock_ += unscaled_delta;
  pressed_this_frame_ = false;
  released_this_frame_ = false;
  back_this_frame_ = false;
  wheel_this_frame_ = 0;
  secondary_pressed_this_frame_ = false;
  secondary_released_this_frame_ = false;
  secondary_drag_this_frame_ = {};
  // A handler may push events while these are applied; taking the queue out first leaves those for
  // the next frame and keeps the loop's iterators valid.
  auto events = std::move(queue_);
  queue_.clear();
  for (const Event& e : events) apply(e);
  if (!down_) return;
  // A pointer held still loses its velocity as its samples age out.
  while (samples_.size() > 1 && clock_ - samples_.front().time > kVelocityWindow)
    samples_.erase(samples_.begin());
  // The loop above keeps the newest sample, so this tests the last movement: sampled at 1.00 s and
  // then held, the velocity drops to zero once the clock passes 1.10.
  if (!samples_.empty() && clock_ - samples_.front().time > kVelocityWindow) velocity_ = {};
}

// Velocity is the displacement from the oldest sample in the window over the time since it: 30
// pixels in 0.05 s gives 600 pixels per second.
void Input::record_sample() {
  samples_.push_back({clock_, position_});
  while (samples_.size() > 1 && clock_ - samples_.front().time > kVelocityWindow)
    samples_.erase(samples_.begin());
  const Sample& first = samples_.front();
  const double span = clock_ - first.time;
  // Events of one frame share clock_, so the span can be zero. A lone sample then means no known
  // movement; with several, the previous velocity stands.
  if (span > 1e-9) {
    const float inv = static_cast<float>(1 / span);
    velocity_ = (position_ - first.position) * inv;
  } else if (samples_.size() == 1) {
    velocity_ = {};
  }
}

void Input::apply(const Event& e) {
  const float scale = Canvas::scale_factor();
  // At scale 2, pixel (200, 100) becomes canvas point (100, 50).
  auto canvas = [scale](Vec2 p) { return p * (1 / scale); };
  switch (e.kind) {
    case Event::Kind::Down:
      down_ = true;
      pressed_this_frame_ = true;
      position_ = e.position;
      samples_.clear();
      velocity_ = {};
      record_sample();
      router_->down(canvas(position_));
      break;
    case Event::Kind::Move:
      // Measured before position_ changes; moves of 4 and 6 pixels in one frame add up to 10.
      if (secondary_down_)
        secondary_drag_this_frame_ = secondary_drag_this_frame_ + (e.position - position_);
      position_ = e.position;
      if (!down_) break;
      record_sample();
      router_->move(canvas(position_), canvas(velocity_));
      break;
    case Event::Kind::Up:
      if (!down_) break;
      position_ = e.position;
      record_sample();
      down_ = false;
      released_this_frame_ = true;
      router_->up(canvas(position_), canvas(velocity_));
      break;
    case Event::Kind::Text:
      if (focused_) focused_->insert_text(e.text);
      break;
    case Event::Kind::Paste:
      if (focused_) focused_->paste(e.text);
      break;
    case Event::Kind::Key:
      apply_key(e.key);
      break;
    case Event::Kind::Back:
      back_this_frame_ = true;
      break;
    case Event::Kind::Wheel:
      wheel_this_frame_ += e.steps;
      wheel_position_ = e.position;
      break;
    case Event::Kind::SecondaryDown:
      // A repeated press is ignored, which keeps the first press position.
      if (secondary_down_) break;
      secondary_down_ = true;
      secondary_pressed_this_frame_ = true;
      secondary_press_position_ = position_ = e.position;
      break;
    case Event::Kind::SecondaryUp:
      if (!secondary_down_) break;
      secondary_drag_this_frame_ = secondary_drag_this_frame_ + (e.position - position_);
      position_ = e.position;
      secondary_down_ = false;
      secondary_released_this_frame_ = true;
      break;
  }
}

void Input::apply_key(Key key) {
  // Escape is the back action whatever has the keyboard: a field never keeps it.
  if (key == Key::Escape) {
    back_this_frame_ = true;
    return;
  }
  // Handled before the focus check, so Tab can pick a field when none has the focus.
  if (key == Key::Tab || key == Key::BackTab) {
    move_focus(key == Key::Tab ? 1 : -1);
    return;
  }
  if (!focused_) return;
  switch (key) {
    case Key::Backspace:
      focused_->backspace();
      break;
    case Key::Delete:
      focused_->delete_forward();
      break;
    case Key::Left:
      focused_->move_caret(-1);
      break;
    case Key::Right:
      focused_->move_caret(1);
      break;
    case Key::Home:
      focused_->caret_to_start();
      break;
    case Key::End:
      focused_->caret_to_end();
      break;
    case Key::Enter:
      focused_->submit();
      break;
    default:
      break;
  }
}

void Input::move_focus(int step) {
  Scene* scene = focused_ ? focused_->object().scene() : runtime_->scenes().active_scene();
  if (!scene) return;
  std::vector<TextField*> all;
  for (const auto& root : scene->roots()) root->collect_components_in_children(all);
  std::vector<TextField*> usable;
  for (TextField* f : all)
    if (f->interactable && f->object().active_in_hierarchy() &&
        CanvasGroup::effective_interactable(f->object()))
      usable.push_back(f);
  if (usable.empty()) return;
  const auto at = std::find(usable.begin(), usable.end(), focused_);
  std::size_t next = 0;
  if (at != usable.end()) {
    const auto n = static_cast<long>(usable.size());
    // Adding n keeps the remainder non-negative: from field 0 of 3, a step of -1 gives (0 - 1 + 3)
    // % 3 = 2.
    next = static_cast<std::size_t>(((at - usable.begin()) + step + n) % n);
  } else if (step < 0) {
    next = usable.size() - 1;
  }
  usable[next]->focus();
}

}  // namespace engine
