#pragma once

#include <memory>
#include <string>

#include "engine/desktop/letterbox.h"
#include "engine/render/pixel_view.h"

namespace engine {

class Input;

struct DesktopWindowOptions {
  std::string title = "Game";
  // Window size; 0 picks a portrait window about 85% of the display's height.
  int width = 0;
  int height = 0;
};

// The desktop window: portrait and resizable, showing the rendered surface scaled to fit.
// The left mouse button acts as the touch, Esc (and the system back key) as back, typed text
// and Backspace/Enter go to the focused field, and Ctrl+V pastes the clipboard.
class DesktopWindow {
 public:
  // Opens the window, or returns null with `error` saying why and how to run headless.
  static std::unique_ptr<DesktopWindow> open(const DesktopWindowOptions& options,
                                             std::string& error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Hands pending window events to the input; false once the window has been closed.
  bool pump(Input& input);
  // Shows a frame (RGBA8 rows from the top) scaled into the window.
  void present(const PixelView& frame);
  bool closed() const { return closed_; }
  Letterbox letterbox() const;

  static std::string no_display_message(const std::string& reason);

 private:
  struct Impl;
  explicit DesktopWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  bool closed_ = false;
};

}  // namespace engine
