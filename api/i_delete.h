#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "api/request_options.h"
#include "api/response_handlers.h"
#include "api/typed_handlers.h"

namespace API {

// Sends a DELETE. An empty response is delivered as no record, exactly once.
class IDelete {
 public:
  virtual ~IDelete() = default;

  template <class T, class TG>
  void Delete(const RequestOptions& request, std::function<void(std::optional<T>)> responseCallback,
              std::function<void(TG)> errorCallback) {
    DeleteRequest(request, typed_handlers::ForOptional<T, TG>(std::move(responseCallback),
                                                              std::move(errorCallback)));
  }

 protected:
  virtual void DeleteRequest(const RequestOptions& request, ResponseHandlers handlers) = 0;
};

}  // namespace API
