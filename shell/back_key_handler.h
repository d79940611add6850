#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Button;
}

namespace shell {

// The back key (Esc on a desktop, the phone's back button): it presses the topmost modal's
// close button ("CloseButton" in its scene), or else the screen's back button ("BackButton" in
// the active scene), so that every screen and dialog answers it the way a touch would. Nothing
// happens while the input blocker is up (a fade or a modal animating) or when the topmost modal has
// no close button (a loading modal): the screen below it is not reachable then either. One lives
// for the whole run, like the sound manager; a later copy destroys its own object.
class BackKeyHandler : public engine::Component {
 public:
  static constexpr const char* kBackButtonName = "BackButton";
  static constexpr const char* kCloseButtonName = "CloseButton";

  static BackKeyHandler* instance;

  // What the back key presses now, or null.
  static engine::Button* Target();

 protected:
  void on_wake() override;
  void on_update() override;
  void on_destroy() override;
};

}  // namespace shell
