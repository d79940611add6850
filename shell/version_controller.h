#pragma once

#include "engine/core/component.h"

namespace engine {
class Label;
}

namespace shell {

// Fills its label with "v" and the application's version.
class VersionController : public engine::Component {
 public:
  explicit VersionController(engine::Label* versionText = nullptr) : versionText(versionText) {}

  engine::Label* versionText = nullptr;

 protected:
  void on_start() override;
};

}  // namespace shell
