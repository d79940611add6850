#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/i_api.h"

namespace api_test {

// A transport that remembers what it was asked to send and answers nothing (or, when told,
// answers at once with a canned success text).
class RecordingApi : public API::IApi {
 public:
  struct Sent {
    std::string method;
    API::RequestOptions options;
    std::string body() const { return options.body ? options.body->dump() : std::string(); }
  };

  std::vector<Sent> sent;
  std::optional<std::string> answer;

 protected:
  void PostRequest(const API::RequestOptions& r, API::ResponseHandlers h) override {
    Record("POST", r, h);
  }
  void GetRequest(const API::RequestOptions& r, API::ResponseHandlers h) override {
    Record("GET", r, h);
  }
  void GetArrayRequest(const API::RequestOptions& r, API::ResponseHandlers h) override {
    Record("GET", r, h);
  }
  void PutRequest(const API::RequestOptions& r, API::ResponseHandlers h) override {
    Record("PUT", r, h);
  }
  void DeleteRequest(const API::RequestOptions& r, API::ResponseHandlers h) override {
    Record("DELETE", r, h);
  }

 private:
  void Record(const char* method, const API::RequestOptions& r, const API::ResponseHandlers& h) {
    sent.push_back({method, r});
    if (answer && h.response) h.response(std::string_view(*answer));
  }
};

}  // namespace api_test
