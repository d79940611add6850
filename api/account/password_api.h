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
// "." or ".." is refused before anything is sent, answered on a later frame like any answer
// and with the status the server gives for such a value: `BadRequest` for an e-mail,
// `NotFound` (no such code) for a code.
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

  static void Refuse(std::function<void(ErrorProxy)> error, StatusCode status, std::string message);
};

}  // namespace API
