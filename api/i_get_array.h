/*
 * Splits an array request in two: the public template packs typed callbacks into
 * `ResponseHandlers`, and the protected virtual does the sending without knowing T. Member
 * templates cannot be virtual, so a transport overrides `GetArrayRequest` alone.
 */
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "api/request_options.h"
#include "api/response_handlers.h"
#include "api/typed_handlers.h"

namespace API {

// Sends a GET whose result is a JSON array of T.
class IGetArray {
 public:
  virtual ~IGetArray() = default;

  template <class T, class TG>
  void GetArray(const RequestOptions& request, std::function<void(std::vector<T>)> responseCallback,
                std::function<void(TG)> errorCallback) {
    GetArrayRequest(request, typed_handlers::ForArray<T, TG>(std::move(responseCallback),
                                                             std::move(errorCallback)));
  }

 protected:
  virtual void GetArrayRequest(const RequestOptions& request, ResponseHandlers handlers) = 0;
};

}  // namespace API
