/*
 * Plays the backend for tests: every request, whatever its verb, is recorded, paired with the next
 * scripted answer and held in pending_ until Tick() has counted its frames down. Deliver() then
 * passes the body to the matching handler, or an error to the fallback handler. Answers are taken
 * in request order, so they must be queued before the request is made.
 */
#include "tests/screens/account/scripted_api.h"

#include <utility>

#include "api/error_proxy.h"
#include "api/status_code.h"

namespace account_test {

// The status exists only inside the JSON text, as in {"statusCode":409,...}; frames keeps its
// default of 2.
Answer Answer::Status(int statusCode) {
  return {Kind::ErrorBody, "{\"statusCode\":" + std::to_string(statusCode) +
                               ",\"timestamp\":\"2024-05-01T12:00:00Z\",\"path\":\"/scripted\","
                               "\"message\":\"scripted failure\",\"error\":\"Scripted\"}"};
}

void ScriptedApi::PostRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("POST", r, std::move(h));
}
void ScriptedApi::GetRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("GET", r, std::move(h));
}
// Recorded as a plain GET, so assertions cannot tell array requests apart.
void ScriptedApi::GetArrayRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("GET", r, std::move(h));
}
void ScriptedApi::PutRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("PUT", r, std::move(h));
}
void ScriptedApi::DeleteRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("DELETE", r, std::move(h));
}

void ScriptedApi::Take(const char* method, const API::RequestOptions& request,
                       API::ResponseHandlers handlers) {
  requests.push_back({method, request.uri, request.body});
  // An unscripted request behaves like a backend that cannot be reached.
  Answer answer = Answer::NoConnection();
  if (!answers.empty()) {
    answer = std::move(answers.front());
    answers.pop_front();
  }
  pending_.push_back({std::move(answer), std::move(handlers)});
}

void ScriptedApi::Tick() {
  // Due answers are moved out before any handler runs. A handler may send a new request, which
  // appends to pending_ and could invalidate the iterator; such a request waits for the next
  // Tick().
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // With frames at 2, the first Tick() leaves 1 and the second reaches 0 and delivers.
    if (--it->answer.frames <= 0) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pending& p : due) Deliver(p);
}

void ScriptedApi::Deliver(const Pending& p) {
  auto fallback = [&](std::string message) {
    API::ErrorProxy error;
    error.statusCode = API::StatusCode::Unknown;
    error.message = std::move(message);
    if (p.handlers.fallback) p.handlers.fallback(error);
  };
  switch (p.answer.kind) {
    case Answer::Kind::Success:
      // A missing handler and one that returns false are treated alike: the body counts as
      // unreadable and the fallback is told.
      if (!p.handlers.response || !p.handlers.response(p.answer.text))
        fallback("the response could not be read");
      return;
    case Answer::Kind::ErrorBody:
      if (!p.handlers.errorBody || !p.handlers.errorBody(p.answer.text))
        fallback("The requested URL returned error");
      return;
    case Answer::Kind::NoConnection:
      fallback("Couldn't connect to server");
      return;
    case Answer::Kind::Timeout:
      fallback("Timeout was reached");
      return;
  }
}

}  // namespace account_test
