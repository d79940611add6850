#pragma once

#include <string>

#include "api/error_proxy.h"
#include "api/i_api.h"
#include "api/request_failure.h"
#include "api/status_code.h"

namespace engine {
class HttpClient;
}

namespace API {

// The transport over the engine's HTTP client. Results arrive in a later frame, from the
// client's poll; nothing is thrown to the caller.
class RestClientAPI : public IApi {
 public:
  // Uses the game's shared HTTP client.
  RestClientAPI();
  // Uses another client (tests); it must outlive this object's requests.
  explicit RestClientAPI(engine::HttpClient& client);

 protected:
  void PostRequest(const RequestOptions& request, ResponseHandlers handlers) override;
  void GetRequest(const RequestOptions& request, ResponseHandlers handlers) override;
  void GetArrayRequest(const RequestOptions& request, ResponseHandlers handlers) override;
  void PutRequest(const RequestOptions& request, ResponseHandlers handlers) override;
  void DeleteRequest(const RequestOptions& request, ResponseHandlers handlers) override;

 private:
  void Send(const char* method, const RequestOptions& request, ResponseHandlers handlers);
  static void HandleException(const ResponseHandlers& errorCallback, const RequestFailure& err);
  static ErrorProxy NewErrorProxy(StatusCode code, const RequestFailure& exception);

  engine::HttpClient* client_;
};

}  // namespace API
