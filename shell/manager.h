#pragma once

#include "engine/core/component.h"

namespace shell {

// Base of the application-wide managers. The bootstrap calls Initialize exactly once on each
// manager it creates, right after creating it; each kind registers itself there as the single
// live instance of its kind.
class Manager : public engine::Component {
 public:
  virtual void Initialize() {}
};

}  // namespace shell
