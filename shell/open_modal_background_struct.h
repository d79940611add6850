#pragma once

#include <functional>

namespace shell {

// Bus order to the live backdrop: fade in.
struct OpenModalBackgroundStruct {
  std::function<void()> OnComplete;
};

}  // namespace shell
