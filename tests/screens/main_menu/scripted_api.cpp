/*
 * Answers requests from a queue of prepared answers. The request overrides funnel into Take, which
 * records the request and pairs its handlers with the next scripted answer; Deliver, called later,
 * runs those handlers. Answers therefore match requests by order, not by method or URI.
 */
#include "tests/screens/main_menu/scripted_api.h"

#include <utility>

ScriptedApi::Answer ScriptedApi::Answer::Error(int status, std::string message) {
  auto body = engine::Json::object();
  body.set("statusCode", status);
  body.set("message", std::move(message));
  body.set("error", "Error");
  return {Kind::ErrorBody, body.dump(), {}};
}

ScriptedApi::Answer ScriptedApi::Answer::Transport(std::string message) {
  Answer a;
  a.kind = Kind::NoResponse;
  a.error.statusCode = API::StatusCode::Unknown;
  a.error.message = std::move(message);
  return a;
}

int ScriptedApi::Count(const std::string& method, const std::string& uri) const {
  int n = 0;
  for (const auto& r : requests_)
    if (r.method == method && r.uri == uri) ++n;
  return n;
}

void ScriptedApi::Take(const char* method, const API::RequestOptions& r, API::ResponseHandlers h) {
  requests_.push_back({method, r.uri, r.body});
  // With no answer left the request is still counted, but its handlers are dropped and it is never
  // answered.
  if (script_.empty()) return;
  due_.emplace_back(std::move(h), std::move(script_.front()));
  script_.pop_front();
}

void ScriptedApi::Deliver() {
  // Moved out first because a handler may make a new request, which appends to due_ during the
  // loop; that one waits for the next Deliver.
  auto due = std::move(due_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  due_.clear();
  for (auto& [handlers, answer] : due) {
    switch (answer.kind) {
      case Answer::Kind::Success:
        // A handler returning false could not read the text, and the fallback then gets a made-up
        // error instead.
        if (handlers.response && !handlers.response(answer.text) && handlers.fallback)
          handlers.fallback(Answer::Transport("unreadable answer").error);
        break;
      case Answer::Kind::ErrorBody:
        if (handlers.errorBody && !handlers.errorBody(answer.text) && handlers.fallback)
          handlers.fallback(Answer::Transport("unreadable error").error);
        break;
      case Answer::Kind::NoResponse:
        if (handlers.fallback) handlers.fallback(answer.error);
        break;
    }
  }
}

void ScriptedApi::PostRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("POST", r, std::move(h));
}
void ScriptedApi::GetRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("GET", r, std::move(h));
}
void ScriptedApi::GetArrayRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("GET", r, std::move(h));
}
void ScriptedApi::PutRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("PUT", r, std::move(h));
}
void ScriptedApi::DeleteRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("DELETE", r, std::move(h));
}
