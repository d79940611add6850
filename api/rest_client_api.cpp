/*
 * Turns one endpoint request into one engine HTTP request and routes its completion to the
 * caller's handlers. The five operations differ only in the method name they pass to Send. A
 * success text goes to the response handler; a failed request, or a text that handler refuses,
 * goes to HandleException, which either gets the server's error body delivered or builds an error
 * of its own.
 */
#include "api/rest_client_api.h"

#include <string_view>
#include <utility>

#include "engine/net/http_client.h"

namespace API {

RestClientAPI::RestClientAPI() : client_(&engine::HttpClient::shared()) {}
RestClientAPI::RestClientAPI(engine::HttpClient& client) : client_(&client) {}

void RestClientAPI::PostRequest(const RequestOptions& request, ResponseHandlers handlers) {
  Send("POST", request, std::move(handlers));
}
void RestClientAPI::GetRequest(const RequestOptions& request, ResponseHandlers handlers) {
  Send("GET", request, std::move(handlers));
}
void RestClientAPI::GetArrayRequest(const RequestOptions& request, ResponseHandlers handlers) {
  Send("GET", request, std::move(handlers));
}
void RestClientAPI::PutRequest(const RequestOptions& request, ResponseHandlers handlers) {
  Send("PUT", request, std::move(handlers));
}
void RestClientAPI::DeleteRequest(const RequestOptions& request, ResponseHandlers handlers) {
  Send("DELETE", request, std::move(handlers));
}

void RestClientAPI::Send(const char* method, const RequestOptions& request,
                         ResponseHandlers handlers) {
  engine::HttpRequest http;
  http.method = method;
  http.url = request.uri;
  if (request.body) {
    http.body = request.body->dump();
    http.has_body = true;
    http.content_type = "application/json";
  }
  http.retries = request.retries > 0 ? request.retries : 0;
  http.timeout_seconds = request.timeoutSeconds.value_or(0);
  http.debug = request.enableDebug;
  http.log_url = request.logUri;
  // The completion must not need this object: an endpoint may outlive its transport's caller.
  client_->send(std::move(http), [handlers = std::move(handlers)](const engine::HttpResponse& r) {
    if (r.ok()) {
      // A missing handler counts as delivered, so a success that has no listener raises no error.
      if (!handlers.response || handlers.response(std::string_view(r.body))) return;
      // The response text is left empty on purpose: HandleException then skips errorBody, so a
      // success body is never parsed as an error record.
      HandleException(handlers, RequestFailure{r.status, "the response could not be read", "", ""});
      return;
    }
    HandleException(handlers, RequestFailure{r.status, r.error, "", r.body});
  });
}

void RestClientAPI::HandleException(const ResponseHandlers& errorCallback,
                                    const RequestFailure& err) {
  // True from errorBody ends the matter, so one request never gets both the server's error and the
  // fallback.
  if (!err.responseText.empty() && errorCallback.errorBody &&
      errorCallback.errorBody(err.responseText))
    return;
  // Any fallback carries Unknown, even when err.status holds a code such as 502, so PlayerMessage
  // shows the screen's own text.
  if (errorCallback.fallback) errorCallback.fallback(NewErrorProxy(StatusCode::Unknown, err));
}

ErrorProxy RestClientAPI::NewErrorProxy(StatusCode code, const RequestFailure& exception) {
  ErrorProxy proxy;
  proxy.statusCode = code;
  proxy.message = exception.error;
  proxy.error = exception.serverMessage;
  return proxy;
}

}  // namespace API
