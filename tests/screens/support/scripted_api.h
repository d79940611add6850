#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "api/error_proxy.h"
#include "api/i_api.h"
#include "engine/json/json.h"

namespace screens_test {

// A transport whose answers each test chooses, delivered on a later frame through the same
// typed handlers as the HTTP transport, never inside the call. Requests are recorded for the
// assertions.
class ScriptedApi : public API::IApi {
 public:
  struct Request {
    std::string method;
    std::string uri;
    std::optional<engine::Json> body;
  };

  // How the scripted backend answers one request.
  struct Answer {
    enum class Kind { Success, ErrorBody, NoResponse };
    Kind kind = Kind::Success;
    std::string text;       // the success body or the error body
    API::ErrorProxy error;  // what the transport makes up when no response came
    int frames = 2;         // delivered this many frames after the request, as the real client

    static Answer Ok(std::string body);
    // An error body of the backend's shape.
    static Answer Error(int statusCode, std::string message);
    static Answer Status(int statusCode) { return Error(statusCode, "scripted failure"); }
    // No response at all; the transport reports `message` as curl would.
    static Answer Transport(std::string message);
    static Answer NoConnection() { return Transport("Couldn't connect to server"); }
    static Answer Timeout() { return Transport("Timeout was reached"); }
  };

  // Answers for the next requests, in the order the requests will be made. A request with no
  // answer left behaves like a backend that cannot be reached.
  std::deque<Answer> answers;
  std::vector<Request> requests;

  int Count(const std::string& method, const std::string& uri) const;

  // Called once per frame: counts the pending answers down and delivers those that are due.
  void Tick();

 protected:
  void PostRequest(const API::RequestOptions& request, API::ResponseHandlers handlers) override;
  void GetRequest(const API::RequestOptions& request, API::ResponseHandlers handlers) override;
  void GetArrayRequest(const API::RequestOptions& request, API::ResponseHandlers handlers) override;
  void PutRequest(const API::RequestOptions& request, API::ResponseHandlers handlers) override;
  void DeleteRequest(const API::RequestOptions& request, API::ResponseHandlers handlers) override;

 private:
  struct Pending {
    Answer answer;
    API::ResponseHandlers handlers;
  };
  void Take(const char* method, const API::RequestOptions& request, API::ResponseHandlers handlers);
  static void Deliver(const Pending& pending);

  std::vector<Pending> pending_;
};

}  // namespace screens_test
