#pragma once

#include <functional>
#include <string>

namespace shell {

// Bus order to the controller holding `modalName`: animate out.
struct CloseModalStruct {
  std::string modalName;
  std::function<void()> OnComplete;  // the close animation has ended
};

}  // namespace shell
