#pragma once

#include "engine/core/component.h"
#include "engine/core/connection.h"

namespace engine {
class Button;
}

// The café scene's close button: back to the main menu at any moment.
class UIController : public engine::Component {
 public:
  engine::Button* closeButton = nullptr;

 protected:
  void on_start() override;

 private:
  engine::Connection click_;
};
