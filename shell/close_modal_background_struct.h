#pragma once

#include <functional>

namespace shell {

// Bus order to the live backdrop: fade out.
struct CloseModalBackgroundStruct {
  std::function<void()> OnComplete;
};

}  // namespace shell
