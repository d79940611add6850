#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace shell {

// Shows the splash: the screen emerges from black over one second, stays for three seconds in
// all, then fades into the main menu when a sign-in token is kept, or into sign-in otherwise
// (or into `sceneAfterSplash` when one is set).
class SplashController : public engine::Component {
 public:
  static constexpr float kFadeInSeconds = 1.0f;
  static constexpr double kShowSeconds = 3.0;
  static constexpr float kHandOverFadeOutSeconds = 1.0f;
  static constexpr float kHandOverFadeInSeconds = 0.5f;

  // A scene to show after the splash instead of sign-in or the menu (a development entry);
  // empty for the game's own choice.
  std::string sceneAfterSplash;

 protected:
  void on_start() override;

 private:
  engine::Routine ShowSplash();
};

}  // namespace shell
