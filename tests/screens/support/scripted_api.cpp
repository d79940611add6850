/*
 * Plays a backend for screen tests, with answers that arrive some frames after the request. The
 * request overrides go through Take, which records the request and stores its handlers with the
 * next queued answer; Tick counts stored answers down once per call, and Deliver runs the handler
 * that fits the answer's kind. Tests must queue an answer before its request is made, because the
 * pairing happens in Take.
 */
#include "tests/screens/support/scripted_api.h"

#include <utility>

#include "api/status_code.h"

namespace screens_test {

ScriptedApi::Answer ScriptedApi::Answer::Ok(std::string body) {
  Answer a;
  a.text = std::move(body);
  return a;
}

ScriptedApi::Answer ScriptedApi::Answer::Error(int statusCode, std::string message) {
  auto body = engine::Json::object();
  body.set("statusCode", statusCode);
  body.set("timestamp", "2024-05-01T12:00:00Z");
  body.set("path", "/scripted");
  body.set("message", std::move(message));
  body.set("error", "Scripted");
  Answer a;
  a.kind = Kind::ErrorBody;
  a.text = body.dump();
  return a;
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
  for (const Request& r : requests)
    if (r.method == method && r.uri == uri) ++n;
  return n;
}

void ScriptedApi::PostRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("POST", r, std::move(h));
}
void ScriptedApi::GetRequest(const API::RequestOptions& r, API::ResponseHandlers h) {
  Take("GET", r, std::move(h));
}
// Recorded as GET like the request above, so Count adds the two together.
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
  // Used when the queue is empty, so an unscripted request fails through its fallback after the
  // default 2 frames.
  Answer answer = Answer::NoConnection();
  if (!answers.empty()) {
    answer = std::move(answers.front());
    answers.pop_front();
  }
  pending_.push_back({std::move(answer), std::move(handlers)});
}

void ScriptedApi::Tick() {
  // Answers delivered now may make new requests; those wait for their own frames.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // With frames = 2 the first Tick leaves 1 and the second reaches 0 and delivers. Values of 1,
    // 0 or less are all delivered on the next Tick.
    if (--it->answer.frames <= 0) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Runs after the scan because a handler may lead to Take, whose push_back could invalidate
  // iterators into pending_.
  for (const Pending& p : due) Deliver(p);
}

// Mirrors the HTTP transport: a body its handler cannot read is reported through the fallback.
void ScriptedApi::Deliver(const Pending& p) {
  auto fallback = [&](std::string message) {
    API::ErrorProxy error;
    error.statusCode = API::StatusCode::Unknown;
    error.message = std::move(message);
    if (p.handlers.fallback) p.handlers.fallback(error);
  };
  switch (p.answer.kind) {
    case Answer::Kind::Success:
      if (p.handlers.response && !p.handlers.response(p.answer.text))
        fallback("the response could not be read");
      return;
    case Answer::Kind::ErrorBody:
      // A missing errorBody handler counts as unread too, unlike a missing response handler above,
      // which ends silently.
      if (!p.handlers.errorBody || !p.handlers.errorBody(p.answer.text))
        fallback("The requested URL returned error");
      return;
    case Answer::Kind::NoResponse:
      if (p.handlers.fallback) p.handlers.fallback(p.answer.error);
      return;
  }
}

}  // namespace screens_test
