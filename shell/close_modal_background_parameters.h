/*
 * Holds a single completion callback, which is empty until set.
 */
#pragma once

#include <functional>

namespace shell {

struct CloseModalBackground_Parameters {
  std::function<void()> OnComplete;
};

}  // namespace shell
