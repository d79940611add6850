/*
 * Recovers a password in two requests: `SendCode` has a code mailed, `UpdatePassword` trades that
 * code for a new password. Both first encode their outside text as a path segment and turn to
 * `Refuse` when that fails, so nothing reaches the transport. Otherwise they replace the logged
 * address before posting, because the real one holds the e-mail or the code.
 */
#include "api/account/password_api.h"

#include <utility>

#include "api/account/path_segment.h"
#include "api/api_factory.h"
#include "api/callback_guard.h"
#include "api/json_record.h"
#include "engine/net/http_client.h"

namespace API {
namespace {

const bool kRegistered = APIFactory::RegisterEndpoint<PasswordAPI>();

}  // namespace

PasswordAPI::~PasswordAPI() = default;

void PasswordAPI::SendCode(std::string_view email, std::function<void(SendEmailProxy)> success,
                           std::function<void(ErrorProxy)> error) {
  (void)kRegistered;
  auto segment = PathSegment::Encode(email);
  if (!segment) {
    Refuse(std::move(error), StatusCode::BadRequest, "the e-mail cannot be sent as a path segment");
    return;
  }
  RequestOptions options = NewRequest("/users/password/forgot/email/" + *segment);
  // The address is personal data: debug lines show where the request went, not whose it was.
  options.logUri = GetFormatedPath("/users/password/forgot/email/(address)");
  Api().Post<SendEmailProxy, ErrorProxy>(options, std::move(success), std::move(error));
}

void PasswordAPI::UpdatePassword(std::string_view code, std::string_view password,
                                 std::function<void(ErrorProxy)> success,
                                 std::function<void(ErrorProxy)> error) {
  auto segment = PathSegment::Encode(code);
  if (!segment) {
    Refuse(std::move(error), StatusCode::NotFound, "the code cannot be sent as a path segment");
    return;
  }
  RequestOptions options = NewRequest("/users/password/reset/" + *segment);
  // Only the logged text changes; `uri` keeps the real code.
  options.logUri = GetFormatedPath("/users/password/reset/(code)");
  ResetPasswordPayload payload;
  payload.newPassword = std::string(password);
  // The new password travels in the body, so neither the address nor `logUri` contains it.
  options.body = JsonRecord<ResetPasswordPayload>::Write(payload);
  Api().Post<ErrorProxy, ErrorProxy>(options, std::move(success), std::move(error));
}

void PasswordAPI::Refuse(std::function<void(ErrorProxy)> error, StatusCode status,
                         std::string message) {
  // Without a callback nobody can be told, so no local answer is queued.
  if (!error) return;
  ErrorProxy refusal;
  refusal.statusCode = status;
  refusal.message = std::move(message);
  // Callers count on every answer coming after the call has returned, on a later frame.
  engine::HttpClient::shared().answer_locally(
      {}, [error = std::move(error), refusal](const engine::HttpResponse&) {
        // This runs after `Refuse` has returned, hence the captures by value above. The guard
        // keeps an exception in the caller's handler out of the client's polling loop.
        InvokeGuarded("error callback", [&] { error(refusal); });
      });
}

}  // namespace API
