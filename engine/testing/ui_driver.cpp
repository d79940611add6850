/*
 * Turns gestures in canvas units into events pushed to the run's Input, then steps the harness so
 * the frame loop handles them. Object lookups and hit tests rebuild layouts first, so positions
 * match the present tree. Touch results are worked out before the events are sent, and drawing
 * happens either from a frame hook or on request.
 */
#include "engine/testing/ui_driver.h"

#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_tree.h"

namespace engine::testing {

namespace {

// An object counts as inside itself, and a null start gives false.
bool inside(const SceneObject* o, const SceneObject* target) {
  for (; o; o = o->parent())
    if (o == target) return true;
  return false;
}

// Whether the control a touch on `o` goes to (as the pointer router picks it: the nearest
// live one at or above it that takes presses) refuses it: disabled, or under a
// non-interactable group. A touch that reaches no control is not refused.
bool refused(const SceneObject* o) {
  for (; o; o = o->parent()) {
    for (const auto& comp : o->components()) {
      auto* handler = dynamic_cast<const PointerHandler*>(comp.get());
      // Handlers that are inactive or take no presses are passed over, so the search goes on to
      // the parent.
      if (!handler || !handler->takes_presses() || !comp->is_active_and_enabled()) continue;
      if (auto* button = dynamic_cast<const Button*>(comp.get())) return !button->accepts_clicks();
      // Button checks its groups within accepts_clicks(); for a toggle the group check is made
      // here.
      if (auto* toggle = dynamic_cast<const Toggle*>(comp.get()))
        return !toggle->interactable() || !CanvasGroup::effective_interactable(*o);
      // Any other press handler ends the search as accepting, even if a disabled button sits above
      // it.
      return false;
    }
  }
  return false;
}

}  // namespace

UiDriver::UiDriver(Harness& harness, UiDriverOptions options)
    : harness_(harness), options_(options) {
  input_ = std::make_unique<Input>(harness.runtime());
  RendererOptions ro;
  ro.width = harness.platform().screen().width();
  ro.height = harness.platform().screen().height();
  renderer_ = std::make_unique<UiRenderer>(ro);
  // The hook captures this driver, so the destructor has to remove it; an id of 0 means none was
  // added.
  if (options_.draw_every_frame)
    hook_id_ = harness.runtime().add_frame_hook(FramePhase::AfterLateUpdate, [this] { draw(); });
}

UiDriver::~UiDriver() {
  // Checks that a runtime exists before asking for the current one, and removes the hook only when
  // that is the harness's.
  if (hook_id_ && Runtime::exists() && &Runtime::current() == &harness_.runtime())
    harness_.runtime().remove_frame_hook(hook_id_);
}

void UiDriver::sync_size() {
  const Screen& s = harness_.platform().screen();
  if (s.width() != renderer_->width() || s.height() != renderer_->height())
    renderer_->resize(s.width(), s.height());
}

Vec2 UiDriver::to_screen(Vec2 p) const {
  // On a 540x960 screen the factor is 0.5, so canvas point (540, 960) becomes pixel (270, 480).
  return p * Canvas::scale_factor();
}

std::optional<Rect> UiDriver::canvas_rect_of(std::string_view path) const {
  SceneObject* o = harness_.find(path);
  if (!o) return std::nullopt;
  auto* rt = o->get_component<RectTransform>();
  if (!rt) return std::nullopt;
  // Without this, a change made since the last layout would give an outdated rectangle.
  UiTree::rebuild_all_layouts();
  return rt->canvas_rect();
}

std::optional<Vec2> UiDriver::center_of(std::string_view path) const {
  auto r = canvas_rect_of(path);
  if (!r) return std::nullopt;
  return Vec2{r->x + r->width / 2, r->y + r->height / 2};
}

const Graphic* UiDriver::hit(Vec2 p) const {
  UiTree::rebuild_all_layouts();
  return UiTree::hit_test(p);
}

bool UiDriver::press(std::string_view path) {
  SceneObject* target = harness_.find(path);
  auto c = center_of(path);
  if (!target || !c) {
    log::warning("ui driver: no user-interface object at " + std::string(path));
    return false;
  }
  // The target and its state are examined before the tap, because the tap's frames may run
  // listeners that disable, move or destroy the control.
  const Graphic* g = hit(*c);
  const bool reached = g && inside(&g->object(), target);
  const bool locked = reached && refused(&g->object());
  if (locked) log::warning("ui driver: " + std::string(path) + " is disabled");
  // The touch is sent even when something covers the object or the control is disabled; only the
  // return value tells these cases apart.
  tap(*c);
  return reached && !locked;
}

void UiDriver::tap(Vec2 p) {
  pointer_down(p);
  // Down and up get a frame each, so the pressed state exists for one step before the release.
  harness_.advance_frames(1);
  pointer_up(p);
  harness_.advance_frames(1);
}

void UiDriver::pointer_down(Vec2 p) {
  input_->push_pointer_down(to_screen(p));
}
void UiDriver::pointer_move(Vec2 p) {
  input_->push_pointer_move(to_screen(p));
}
void UiDriver::pointer_up(Vec2 p) {
  input_->push_pointer_up(to_screen(p));
}

void UiDriver::drag(Vec2 from, Vec2 to, int frames) {
  drag_and_hold(from, to, frames, 0);
}

void UiDriver::drag_and_hold(Vec2 from, Vec2 to, int frames, int hold_frames) {
  // At least one move keeps the division below valid. With 4 frames the moves land at 1/4, 1/2,
  // 3/4 and the full distance. A drag runs frames + hold_frames + 2 steps in all.
  frames = std::max(frames, 1);
  pointer_down(from);
  harness_.advance_frames(1);
  for (int i = 1; i <= frames; ++i) {
    pointer_move(lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    harness_.advance_frames(1);
  }
  // No move events are sent while holding, so the pointer is at rest when released.
  if (hold_frames > 0) harness_.advance_frames(hold_frames);
  pointer_up(to);
  harness_.advance_frames(1);
}

bool UiDriver::type(std::string_view path, std::string_view text) {
  // A failed press sends no text, though its tap may already have reached another control.
  if (!press(path)) return false;
  input_->push_text(std::string(text));
  harness_.advance_frames(1);
  return true;
}

bool UiDriver::paste(std::string_view path, std::string_view text) {
  if (!press(path)) return false;
  input_->push_paste(std::string(text));
  harness_.advance_frames(1);
  return true;
}

void UiDriver::key(Key k) {
  input_->push_key(k);
  harness_.advance_frames(1);
}

void UiDriver::back() {
  input_->push_back();
  harness_.advance_frames(1);
}

void UiDriver::draw() {
  // Checking the size at every draw lets a changed screen take effect in the next picture.
  sync_size();
  renderer_->draw_frame();
}

bool UiDriver::screenshot(const std::filesystem::path& path) {
  // Draws anew so the file shows the present state, not the last frame drawn.
  draw();
  return renderer_->save_png(path);
}

std::filesystem::path UiDriver::screenshot_path(std::string_view name) {
  const char* root = std::getenv("GAME_BINARY_ROOT");
  // Only the path is built here; no folder is created.
  std::filesystem::path base =
      root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
  return base / "screenshots" / std::string(name);
}

}  // namespace engine::testing
