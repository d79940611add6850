/*
 * Builds the JSON object that describes a failed request. Make derives the phrase from the status
 * and passes the path through RedactedPath, so the "path" field never gets the raw text, while the
 * message goes in unchanged.
 */
#include "backend/error_body.h"

#include "engine/net/iso8601.h"

namespace backend {

engine::Json ErrorBody::Make(int status, std::string_view path, std::string_view message,
                             std::chrono::system_clock::time_point when) {
  engine::Json body = engine::Json::object();
  body.set("statusCode", engine::Json(status));
  body.set("timestamp", engine::Json(engine::format_iso8601(
                            std::chrono::time_point_cast<std::chrono::milliseconds>(when))));
  body.set("path", engine::Json(RedactedPath(path)));
  body.set("message", engine::Json(message));
  body.set("error", engine::Json(ReasonPhrase(status)));
  return body;
}

std::string_view ErrorBody::ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 409:
      return "Conflict";
    case 413:
      return "Payload Too Large";
    case 415:
      return "Unsupported Media Type";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

std::string ErrorBody::RedactedPath(std::string_view path) {
  // With neither "?" nor "#", find_first_of gives npos and substr keeps the whole path.
  path = path.substr(0, path.find_first_of("?#"));
  for (std::string_view prefix : {"/users/password/reset/", "/users/password/forgot/email/"}) {
    // A match must begin the path and agree in case. Everything after the prefix is dropped along
    // with its last slash: "/users/password/reset/123" becomes "/users/password/reset". A path
    // shorter than the prefix compares unequal, since substr stops at its end.
    if (path.substr(0, prefix.size()) == prefix)
      return std::string(prefix.substr(0, prefix.size() - 1));
  }
  return std::string(path);
}

}  // namespace backend
