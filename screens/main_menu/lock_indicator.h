#pragma once

#include "engine/core/component.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace screens {

// Shows a lock over a button while the button is not interactable, so a collection that is
// still closed reads as closed at a glance, not only as a greyed button.
class LockIndicator : public engine::Component {
 public:
  engine::Button* button = nullptr;
  engine::SceneObject* lock = nullptr;

 protected:
  void on_start() override { Refresh(); }
  void on_update() override { Refresh(); }

 private:
  void Refresh();
};

}  // namespace screens
