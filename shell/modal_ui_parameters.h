/*
 * Argument of ModalUI::OpenModal, passed by value: one callback, empty by default.
 */
#pragma once

#include <functional>

namespace shell {

struct ModalUI_Parameters {
  std::function<void()> OnComplete;
};

}  // namespace shell
