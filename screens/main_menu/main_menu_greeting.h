#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Label;
}

namespace screens {

// The menu's greeting with the player's name. The signed-in user may arrive a few frames
// after the menu opens (the fetch at start-up), so the label follows the data store.
class MainMenuGreeting : public engine::Component {
 public:
  engine::Label* label = nullptr;

  // "Olá, Ana!", or "Olá!" while no user is known.
  static std::string GreetingFor(const std::string& name);

 protected:
  void on_start() override { Refresh(); }
  void on_update() override { Refresh(); }

 private:
  void Refresh();
};

}  // namespace screens
