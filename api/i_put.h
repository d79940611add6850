#pragma once

#include <functional>
#include <utility>

#include "api/request_options.h"
#include "api/response_handlers.h"
#include "api/typed_handlers.h"

namespace API {

// Sends a PUT and delivers one result record T or one error TG. Returns at once; either
// callback may be empty, and an outcome whose callback is empty is dropped.
class IPut {
 public:
  virtual ~IPut() = default;

  template <class T, class TG>
  void Put(const RequestOptions& request, std::function<void(T)> responseCallback,
           std::function<void(TG)> errorCallback) {
    PutRequest(request, typed_handlers::ForRecord<T, TG>(std::move(responseCallback),
                                                         std::move(errorCallback)));
  }

 protected:
  virtual void PutRequest(const RequestOptions& request, ResponseHandlers handlers) = 0;
};

}  // namespace API
