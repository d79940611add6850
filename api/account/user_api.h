#pragma once

#include <cstdint>
#include <functional>

#include "api/account/create_user_payload.h"
#include "api/account/update_user_payload.h"
#include "api/account/user_proxy.h"
#include "api/base_api.h"
#include "api/error_proxy.h"

namespace API {

class APIFactory;

// The current user, user creation and user update. Only the registry creates it.
class UserAPI : public BaseApi {
 public:
  ~UserAPI() override;

  // GET "/users/me".
  void GetMe(std::function<void(UserProxy)> success, std::function<void(ErrorProxy)> error);
  // POST "/users" with `payload`.
  void CreateOne(const CreateUserPayload& payload, std::function<void(UserProxy)> success,
                 std::function<void(ErrorProxy)> error);
  // PUT "/users/{userId}" with `payload`; the id in decimal digits, a minus sign kept.
  void UpdateOne(std::int32_t userId, const UpdateUserPayload& payload,
                 std::function<void(UserProxy)> success, std::function<void(ErrorProxy)> error);

 private:
  friend class APIFactory;
  UserAPI() = default;
};

}  // namespace API
