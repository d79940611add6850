#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "api/error_proxy.h"
#include "api/i_api.h"
#include "engine/json/json.h"

// A transport that answers from a script instead of the network. Like the HTTP transport it
// answers in a later frame (the test calls Deliver from a frame hook), never inside the call.
class ScriptedApi : public API::IApi {
 public:
  struct Request {
    std::string method;
    std::string uri;
    std::optional<engine::Json> body;
  };

  struct Answer {
    enum class Kind { Success, ErrorBody, NoResponse } kind = Kind::Success;
    std::string text;       // the success or error body
    API::ErrorProxy error;  // what the transport makes up when no response came

    static Answer Ok(std::string json) { return {Kind::Success, std::move(json), {}}; }
    static Answer Error(int status, std::string message);
    static Answer Transport(std::string message);
  };

  // Answers are used in request order; a request with no answer left stays unanswered.
  void Script(Answer answer) { script_.push_back(std::move(answer)); }
  const std::vector<Request>& requests() const { return requests_; }
  int Count(const std::string& method, const std::string& uri) const;

  // Delivers the answers of the requests made so far.
  void Deliver();

 protected:
  void PostRequest(const API::RequestOptions& r, API::ResponseHandlers h) override;
  void GetRequest(const API::RequestOptions& r, API::ResponseHandlers h) override;
  void GetArrayRequest(const API::RequestOptions& r, API::ResponseHandlers h) override;
  void PutRequest(const API::RequestOptions& r, API::ResponseHandlers h) override;
  void DeleteRequest(const API::RequestOptions& r, API::ResponseHandlers h) override;

 private:
  void Take(const char* method, const API::RequestOptions& r, API::ResponseHandlers h);

  std::deque<Answer> script_;
  std::vector<Request> requests_;
  std::vector<std::pair<API::ResponseHandlers, Answer>> due_;
};
