#pragma once

#include <string>

#include "engine/json/json.h"

namespace backend {

// What one endpoint answers: a status and either the success body or the error's message
// (the server wraps the message into the error body with the request's path and the time).
struct ServiceResult {
  int status = 200;
  engine::Json body;
  std::string message;
  int retry_after_seconds = 0;  // sent as "Retry-After" when above 0
  std::string text;             // the success body already written as JSON, sent instead of `body`

  static ServiceResult Ok(int status, engine::Json body) {
    return {status, std::move(body), {}, 0, {}};
  }
  static ServiceResult OkText(int status, std::string text) {
    return {status, engine::Json(), {}, 0, std::move(text)};
  }
  static ServiceResult Error(int status, std::string message, int retry_after_seconds = 0) {
    return {status, engine::Json(), std::move(message), retry_after_seconds, {}};
  }
};

}  // namespace backend
