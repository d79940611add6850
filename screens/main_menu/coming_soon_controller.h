#pragma once

#include "engine/core/component.h"

namespace engine {
class Button;
}

namespace screens {

// A screen whose content is not in the game yet: it says so and leads back to the main menu,
// through its back button or the back key.
class ComingSoonController : public engine::Component {
 public:
  engine::Button* backButton = nullptr;

  static void OnBackButtonClick();

 protected:
  void on_start() override;
  void on_update() override;

 private:
  bool leaving_ = false;
};

}  // namespace screens
