/*
 * Signs in and out over one path, told apart by the HTTP method: POST sends the credentials,
 * DELETE sends no body. Both calls build their options with `NewRequest` and pass them to the
 * shared transport.
 */
#include "api/account/login_api.h"

#include <utility>

#include "api/api_factory.h"
#include "api/json_record.h"

namespace API {
namespace {

const bool kRegistered = APIFactory::RegisterEndpoint<LoginAPI>();

}  // namespace

LoginAPI::~LoginAPI() = default;

void LoginAPI::Login(const LoginPayload& body, std::function<void(TokenProxy)> success,
                     std::function<void(ErrorProxy)> error) {
  (void)kRegistered;
  RequestOptions options = NewRequest("/auth/local");
  options.body = JsonRecord<LoginPayload>::Write(body);
  Api().Post<TokenProxy, ErrorProxy>(options, std::move(success), std::move(error));
}

void LoginAPI::Logout(std::function<void()> success, std::function<void(ErrorProxy)> error) {
  RequestOptions options = NewRequest("/auth/local");
  Api().Delete<ErrorProxy, ErrorProxy>(
      options,
      [success = std::move(success)](std::optional<ErrorProxy>) {
        // The wrapper itself is never empty, so an empty `success` has to be caught here; calling
        // it would throw `std::bad_function_call`.
        if (success) success();
      },
      std::move(error));
}

}  // namespace API
