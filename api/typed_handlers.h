#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/callback_guard.h"
#include "api/error_proxy.h"
#include "api/json_record.h"
#include "api/response_handlers.h"

// Builders of `ResponseHandlers` for the typed operations of the `IApi` family.
namespace API::typed_handlers {

template <class TG>
TG FromFallback(const ErrorProxy& error) {
  if constexpr (std::is_same_v<TG, ErrorProxy>) {
    return error;
  } else {
    return TG(error);
  }
}

template <class TG>
void AddErrorHandlers(ResponseHandlers& handlers, std::function<void(TG)> errorCallback) {
  handlers.errorBody = [errorCallback](std::string_view text) {
    auto record = JsonRecord<TG>::Parse(text, MemberMatch::IgnoreCase);
    if (!record) return false;
    // A fault in the callback is not a second failure to report: the callback has already had
    // its error, and calling it again would show the player two messages for one request.
    if (errorCallback) InvokeGuarded("error callback", [&] { errorCallback(std::move(*record)); });
    return true;
  };
  handlers.fallback = [errorCallback](const ErrorProxy& error) {
    if (errorCallback)
      InvokeGuarded("error callback", [&] { errorCallback(FromFallback<TG>(error)); });
  };
}

// Post, Get, Put: one record read with exact member names; the empty result is a default record.
template <class T, class TG>
ResponseHandlers ForRecord(std::function<void(T)> responseCallback,
                           std::function<void(TG)> errorCallback) {
  ResponseHandlers handlers;
  handlers.response = [responseCallback](std::optional<std::string_view> text) {
    std::optional<T> record = text ? JsonRecord<T>::Parse(*text, MemberMatch::Exact) : T{};
    if (!record) return false;
    if (responseCallback)
      InvokeGuarded("response callback", [&] { responseCallback(std::move(*record)); });
    return true;
  };
  AddErrorHandlers<TG>(handlers, std::move(errorCallback));
  return handlers;
}

// GetArray: a JSON array of records; the empty result is an empty array.
template <class T, class TG>
ResponseHandlers ForArray(std::function<void(std::vector<T>)> responseCallback,
                          std::function<void(TG)> errorCallback) {
  ResponseHandlers handlers;
  handlers.response = [responseCallback](std::optional<std::string_view> text) {
    std::optional<std::vector<T>> records =
        text ? JsonRecord<T>::ParseArray(*text, MemberMatch::Exact) : std::vector<T>{};
    if (!records) return false;
    if (responseCallback)
      InvokeGuarded("response callback", [&] { responseCallback(std::move(*records)); });
    return true;
  };
  AddErrorHandlers<TG>(handlers, std::move(errorCallback));
  return handlers;
}

// Delete: an empty text is the empty result (no record); any other text is read like an
// error body, members matched without regard to case.
template <class T, class TG>
ResponseHandlers ForOptional(std::function<void(std::optional<T>)> responseCallback,
                             std::function<void(TG)> errorCallback) {
  ResponseHandlers handlers;
  handlers.response = [responseCallback](std::optional<std::string_view> text) {
    std::optional<T> record;
    if (text && !text->empty()) {
      record = JsonRecord<T>::Parse(*text, MemberMatch::IgnoreCase);
      if (!record) return false;
    }
    if (responseCallback)
      InvokeGuarded("response callback", [&] { responseCallback(std::move(record)); });
    return true;
  };
  AddErrorHandlers<TG>(handlers, std::move(errorCallback));
  return handlers;
}

}  // namespace API::typed_handlers
