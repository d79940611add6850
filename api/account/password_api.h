#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "api/account/reset_password_payload.h"
#include "api/account/send_email_proxy.h"
#include "api/base_api.h"
#include "api/error_proxy.h"

namespace API {

class APIFactory;

// The two steps of password recovery by e-mailed code. Only the registry creates it.
//
// The e-mail and the code each travel as one percent-encoded path segment. One that is empty,
// "." or ".." is refused before anything is sent: the error callback gets `BadRequest` at once.
class PasswordAPI : public BaseApi {
 public:
  ~PasswordAPI() override;

  // POST "/users/password/forgot/email/{email}" with an empty body.
  void SendCode(std::string_view email, std::function<void(SendEmailProxy)> success,
                std::function<void(ErrorProxy)> error);
  // POST "/users/password/reset/{code}" with `newPassword`; the success callback receives the
  // response read as an `ErrorProxy`. The code never appears in a debug line.
  void UpdatePassword(std::string_view code, std::string_view password,
                      std::function<void(ErrorProxy)> success,
                      std::function<void(ErrorProxy)> error);

 private:
  friend class APIFactory;
  PasswordAPI() = default;

  static void Refuse(const std::function<void(ErrorProxy)>& error, std::string message);
};

}  // namespace API
