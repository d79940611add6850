#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/vec2.h"

namespace engine {

class PointerRouter;
class Runtime;
class TextField;

// Keys the user interface reacts to; text itself arrives as UTF-8 through push_text.
// Tab moves to the next field of the screen, BackTab (Shift+Tab) to the one before.
enum class Key { Backspace, Enter, Escape, Delete, Left, Right, Home, End, Tab, BackTab };

// The pointer (the first touch or the left mouse button), the keyboard and the back action
// for one run. The window or the test harness pushes raw events at any time; they are applied
// at the start of the next frame, where the frame's flags are set and touches are routed to
// the user interface. The single instance of the run: reachable as Input::current() while it
// lives.
class Input {
 public:
  // Hooks itself into the runtime's frame (before update) until destroyed.
  explicit Input(Runtime& runtime);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  static Input& current();
  static bool exists();

  // State of the frame being run.
  bool pointer_pressed_this_frame() const { return pressed_this_frame_; }
  bool pointer_released_this_frame() const { return released_this_frame_; }
  bool pointer_down() const { return down_; }
  Vec2 pointer_position() const { return position_; }  // screen pixels, origin bottom-left
  bool back_pressed_this_frame() const { return back_this_frame_; }
  // Mouse-wheel steps this frame (positive away from the user) and where the pointer was.
  float wheel_this_frame() const { return wheel_this_frame_; }
  Vec2 wheel_position() const { return wheel_position_; }
  // Smoothed pointer velocity in screen pixels per second.
  Vec2 pointer_velocity() const { return velocity_; }
  // The secondary drag (the right mouse button): a gesture of its own that never presses the
  // pointer or reaches the user interface's touch routing. Its press position and the
  // pointer's movement while it is held this frame, in screen pixels.
  bool secondary_pressed_this_frame() const { return secondary_pressed_this_frame_; }
  bool secondary_released_this_frame() const { return secondary_released_this_frame_; }
  bool secondary_down() const { return secondary_down_; }
  Vec2 secondary_press_position() const { return secondary_press_position_; }
  Vec2 secondary_drag_this_frame() const { return secondary_drag_this_frame_; }

  // Raw events, in screen pixels with the origin at the bottom-left corner.
  void push_pointer_down(Vec2 position);
  void push_pointer_move(Vec2 position);
  void push_pointer_up(Vec2 position);
  void push_text(std::string utf8);
  void push_paste(std::string utf8);
  void push_key(Key key);
  void push_back();
  void push_wheel(Vec2 position, float steps);
  // The right mouse button; the pointer's moves in between come through push_pointer_move.
  void push_secondary_down(Vec2 position);
  void push_secondary_up(Vec2 position);

  // Keyboard focus: the text field that receives typing, or null.
  TextField* focused_field() const { return focused_; }
  void set_focused_field(TextField* field);
  // A field going away gives up the focus.
  void release_focus(const TextField* field);

  // Applies the queued events (the frame hook calls this; tests without a runtime may too).
  void begin_frame(double unscaled_delta);

 private:
  struct Event {
    enum class Kind {
      Down,
      Move,
      Up,
      Text,
      Paste,
      Key,
      Back,
      Wheel,
      SecondaryDown,
      SecondaryUp
    } kind;
    Vec2 position{};
    std::string text;
    Key key = Key::Enter;
    float steps = 0;
  };
  struct Sample {
    double time;
    Vec2 position;
  };
  void apply(const Event& e);
  void apply_key(Key key);
  // Focuses the next (or previous) usable field of the focused field's scene, or the first
  // one of the active scene when none has the focus.
  void move_focus(int step);
  void record_sample();

  Runtime* runtime_;
  int hook_id_ = 0;
  std::vector<Event> queue_;
  bool pressed_this_frame_ = false;
  bool released_this_frame_ = false;
  bool back_this_frame_ = false;
  float wheel_this_frame_ = 0;
  Vec2 wheel_position_{};
  bool secondary_pressed_this_frame_ = false;
  bool secondary_released_this_frame_ = false;
  bool secondary_down_ = false;
  Vec2 secondary_press_position_{};
  Vec2 secondary_drag_this_frame_{};
  bool down_ = false;
  Vec2 position_{};
  Vec2 velocity_{};
  double clock_ = 0;  // unscaled seconds seen by this input
  std::vector<Sample> samples_;
  TextField* focused_ = nullptr;
  std::unique_ptr<PointerRouter> router_;
};

}  // namespace engine
