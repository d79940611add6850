#pragma once

#include <string>

namespace shell {

// A screen's way out to another screen behind the usual half-second fades, taken once: a
// second press during the fade-out would queue a second scene change. The back key reaches it
// through the screen's back button (BackKeyHandler), so a dialog over the screen is closed
// first instead.
class ScreenExit {
 public:
  explicit ScreenExit(std::string scene) : scene_(std::move(scene)) {}

  void Leave();
  bool leaving() const { return leaving_; }

 private:
  std::string scene_;
  bool leaving_ = false;
};

}  // namespace shell
