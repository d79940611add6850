#pragma once

#include <functional>

#include "api/account/login_payload.h"
#include "api/account/token_proxy.h"
#include "api/base_api.h"
#include "api/error_proxy.h"

namespace API {

class APIFactory;

// Sign-in. Only the registry creates it.
class LoginAPI : public BaseApi {
 public:
  ~LoginAPI() override;

  // POST "/auth/local" with `body`.
  void Login(const LoginPayload& body, std::function<void(TokenProxy)> success,
             std::function<void(ErrorProxy)> error);
  // DELETE "/auth/local": ends, on the server, the session of the token the requests carry.
  void Logout(std::function<void()> success, std::function<void(ErrorProxy)> error);

 private:
  friend class APIFactory;
  LoginAPI() = default;
};

}  // namespace API
