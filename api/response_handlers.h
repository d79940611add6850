#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "api/error_proxy.h"

namespace API {

// The caller's two typed callbacks behind a type-erased face, so that the replaceable transport
// can have plain virtual operations. The typed operations of `IPost` and its siblings build it.
struct ResponseHandlers {
  // Reads a success text as the caller's result and delivers it; none stands for the empty
  // result. False when the text cannot be read, which the transport treats as a failure.
  std::function<bool(std::optional<std::string_view> text)> response;
  // Reads an error body (members matched without regard to case) and delivers it. False when it
  // cannot be read; once read it counts as delivered, even if the error callback then faults.
  std::function<bool(std::string_view text)> errorBody;
  // Delivers an error the transport made itself.
  std::function<void(const ErrorProxy& error)> fallback;
};

}  // namespace API
