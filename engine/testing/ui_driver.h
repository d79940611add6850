#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/platform/rect.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/input.h"

namespace engine {
class Graphic;
class SceneObject;
}  // namespace engine

namespace engine::testing {

class Harness;

struct UiDriverOptions {
  // Draw a frame at the end of every frame (the app does); otherwise only when asked.
  bool draw_every_frame = false;
};

// Drives a harness's user interface as a player would: the run's Input and a renderer sized
// to the platform screen, touches by object path or canvas point, typing, the back action,
// and screenshots. Make it after the harness, and a new one after a harness restart.
// Positions are canvas units (1080x1920 reference, origin bottom-left).
class UiDriver {
 public:
  explicit UiDriver(Harness& harness, UiDriverOptions options = {});
  ~UiDriver();
  UiDriver(const UiDriver&) = delete;
  UiDriver& operator=(const UiDriver&) = delete;

  Input& input() { return *input_; }
  UiRenderer& renderer() { return *renderer_; }

  // The centre of an object's rectangle on the canvas, after layout; empty when the object
  // or its RectTransform is missing.
  std::optional<Vec2> center_of(std::string_view path) const;
  std::optional<Rect> canvas_rect_of(std::string_view path) const;
  // The touch target at a canvas point, or null.
  const Graphic* hit(Vec2 canvas_point) const;

  // Touches the centre of the object: down for one frame, then up for one frame. Returns
  // whether the touch reached that object (or something inside it) rather than whatever
  // covers it, and the control it went to took it (false for a disabled button or one under
  // a non-interactable group); a missing object logs a warning and returns false without
  // touching.
  bool press(std::string_view path);
  void tap(Vec2 canvas_point);
  // Down at `from`, `frames` moves along the line to `to`, then up there (a fast drag is a
  // flick; the release velocity is the movement of the last tenth of a second).
  void drag(Vec2 from, Vec2 to, int frames = 10);
  // Like drag, but the pointer rests at `to` for `hold_frames` before the release.
  void drag_and_hold(Vec2 from, Vec2 to, int frames, int hold_frames);
  void pointer_down(Vec2 canvas_point);
  void pointer_move(Vec2 canvas_point);
  void pointer_up(Vec2 canvas_point);

  // Focuses the field at `path` by touching it, then types (or pastes) and runs a frame.
  bool type(std::string_view path, std::string_view text);
  bool paste(std::string_view path, std::string_view text);
  void key(Key key);
  void back();

  // Draws the current frame (in the middle of no frame: as the app does after late update).
  void draw();
  // Draws and writes a PNG; false (with an error line) when it could not be written.
  bool screenshot(const std::filesystem::path& path);
  // $GAME_BINARY_ROOT/screenshots/<name> (or the temporary directory without a build root).
  static std::filesystem::path screenshot_path(std::string_view name);

  Vec2 to_screen(Vec2 canvas_point) const;

 private:
  void sync_size();

  Harness& harness_;
  UiDriverOptions options_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<UiRenderer> renderer_;
  int hook_id_ = 0;
};

}  // namespace engine::testing
