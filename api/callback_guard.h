#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log/log.h"

namespace API {

// Runs a caller's callback so that a fault inside it is logged and goes no further: the
// frame loop that polls the HTTP client must not be unwound by a screen's handler.
template <class F>
bool InvokeGuarded(std::string_view what, F&& callback) {
  try {
    std::forward<F>(callback)();
    return true;
  } catch (const std::exception& e) {
    engine::log::error("API: the " + std::string(what) + " raised an exception: " + e.what());
  } catch (...) {
    engine::log::error("API: the " + std::string(what) + " raised an exception");
  }
  return false;
}

}  // namespace API
