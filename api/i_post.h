#pragma once

#include <functional>
#include <utility>

#include "api/request_options.h"
#include "api/response_handlers.h"
#include "api/typed_handlers.h"

namespace API {

// Sends a POST and delivers one result record T or one error TG. Returns at once; either
// callback may be empty, and an outcome whose callback is empty is dropped.
class IPost {
 public:
  virtual ~IPost() = default;

  template <class T, class TG>
  void Post(const RequestOptions& request, std::function<void(T)> responseCallback,
            std::function<void(TG)> errorCallback) {
    PostRequest(request, typed_handlers::ForRecord<T, TG>(std::move(responseCallback),
                                                          std::move(errorCallback)));
  }

 protected:
  virtual void PostRequest(const RequestOptions& request, ResponseHandlers handlers) = 0;
};

}  // namespace API
