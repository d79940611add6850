#pragma once

#include <string>

#include "engine/core/component.h"

namespace Tavrix {

// Asks for a sound by name from a scene, without code: optionally when the object wakes, or
// when something (a button's click) calls `Play`.
class PlaySound : public engine::Component {
 public:
  bool PlayOnWake = false;
  std::string Name;
  bool isMusic = false;

  void Play();

 protected:
  void on_wake() override;
};

}  // namespace Tavrix
