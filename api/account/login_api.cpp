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

}  // namespace API
