#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class Image;
}

namespace shell {
class Swipe;
}

namespace scenes {

// The dots under a carousel: as many as it has pages, the current page's dot lit.
class PageDots : public engine::Component {
 public:
  shell::Swipe* swipe = nullptr;
  std::vector<engine::Image*> dots;  // made for the most pages the carousel may have

 protected:
  void on_late_update() override;
};

}  // namespace scenes
