/*
 * Reads, creates and updates users through the shared transport, each call delivering a
 * `UserProxy` or an `ErrorProxy`. The two writing calls turn their payload into JSON before they
 * return, so the caller's object need not outlive the call.
 */
#include "api/account/user_api.h"

#include <string>
#include <utility>

#include "api/api_factory.h"
#include "api/json_record.h"

namespace API {
namespace {

// Runs while statics are initialised, so the factory is listed before the game calls
// `APIFactory::Initialize`, which builds only what is registered by then.
const bool kRegistered = APIFactory::RegisterEndpoint<UserAPI>();

}  // namespace

UserAPI::~UserAPI() = default;

void UserAPI::GetMe(std::function<void(UserProxy)> success, std::function<void(ErrorProxy)> error) {
  (void)kRegistered;
  // No user id is passed: the fixed segment "me" stands in its place.
  Api().Get<UserProxy, ErrorProxy>(NewRequest("/users/me"), std::move(success), std::move(error));
}

void UserAPI::CreateOne(const CreateUserPayload& payload, std::function<void(UserProxy)> success,
                        std::function<void(ErrorProxy)> error) {
  RequestOptions options = NewRequest("/users");
  options.body = JsonRecord<CreateUserPayload>::Write(payload);
  Api().Post<UserProxy, ErrorProxy>(options, std::move(success), std::move(error));
}

void UserAPI::UpdateOne(std::int32_t userId, const UpdateUserPayload& payload,
                        std::function<void(UserProxy)> success,
                        std::function<void(ErrorProxy)> error) {
  RequestOptions options = NewRequest("/users/" + std::to_string(userId));
  options.body = JsonRecord<UpdateUserPayload>::Write(payload);
  Api().Put<UserProxy, ErrorProxy>(options, std::move(success), std::move(error));
}

}  // namespace API
