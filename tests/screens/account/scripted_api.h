#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "api/i_api.h"
#include "engine/json/json.h"

namespace account_test {

// How the scripted backend answers one request.
struct Answer {
  enum class Kind { Success, ErrorBody, NoConnection, Timeout };
  Kind kind = Kind::Success;
  std::string text;  // the success body or the error body
  int frames = 2;    // delivered this many frames after the request, as the real client would

  static Answer Ok(std::string body) { return {Kind::Success, std::move(body)}; }
  // An error body of the backend's shape with this status.
  static Answer Status(int statusCode);
  static Answer NoConnection() { return {Kind::NoConnection, {}}; }
  static Answer Timeout() { return {Kind::Timeout, {}}; }
};

// A transport whose answers each test chooses, delivered on a later frame through the same
// typed handlers as the HTTP transport. Requests are recorded for the assertions.
class ScriptedApi : public API::IApi {
 public:
  struct Request {
    std::string method;
    std::string uri;
    std::optional<engine::Json> body;
  };

  // Answers for the next requests, in the order the requests will be made.
  std::deque<Answer> answers;
  std::vector<Request> requests;

  // Called once per frame: counts the pending answers down and delivers those that are due.
  void Tick();
  bool HasPending() const { return !pending_.empty(); }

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

}  // namespace account_test
