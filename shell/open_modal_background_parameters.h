/*
 * Bundles one completion callback, empty until set, into a single argument.
 */
#pragma once

#include <functional>

namespace shell {

struct OpenModalBackground_Parameters {
  std::function<void()> OnComplete;
};

}  // namespace shell
