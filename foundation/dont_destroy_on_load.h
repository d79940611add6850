#pragma once

#include "engine/core/component.h"

namespace Tavrix {

// Keeps its object alive across scene changes from the moment it wakes.
class DontDestroyOnLoad : public engine::Component {
 protected:
  void on_wake() override;
};

}  // namespace Tavrix
