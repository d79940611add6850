#pragma once

#include <functional>
#include <string>

namespace shell {

// Bus order to the modal controllers: the controller of `modalName` (or a free one) animates in.
struct OpenModalStruct {
  std::string modalName;
  std::function<void()> OnComplete;    // the open animation has ended
  std::function<void()> OnCloseModal;  // handed on by the modal's close button
};

}  // namespace shell
