#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "api/account/login_api.h"
#include "api/account/password_api.h"
#include "api/account/user_api.h"
#include "api/api_factory.h"
#include "backend/account_server.h"
#include "engine/net/http_client.h"

namespace backend_test {

// The reference server in-process on a free loopback port, with a temporary data folder, the
// cheapest hash cost and a clock the test moves; the game's endpoints talk to it over HTTP.
class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Advance(std::chrono::milliseconds by) { offset_ms_ += by.count(); }
  // Stops the server's clock where it is (Advance still moves it), for tests whose requests
  // take real time but must all happen at one moment.
  void Freeze();
  // Opens the server on `data_dir_` and points the registry at it through `client_`.
  void StartServer();

  // Runs one endpoint call and pumps the client until its callback ran.
  template <class Call>
  void Run(Call&& call) {
    int before = callbacks_;
    call();
    Pump([&] { return callbacks_ > before; });
  }
  void Pump(const std::function<bool()>& done);
  // Runs one endpoint call, handing `call` the success and error callbacks to pass on, and
  // returns the success record; on an error nothing, with the error in `*error` when given.
  template <class T, class Call>
  std::optional<T> Await(API::ErrorProxy* error, Call&& call) {
    std::optional<T> out;
    Run([&] {
      call(
          [&](T value) {
            out = std::move(value);
            ++callbacks_;
          },
          [&](API::ErrorProxy e) {
            if (error) *error = std::move(e);
            ++callbacks_;
          });
    });
    return out;
  }
  int& callbacks() { return callbacks_; }

  // The outcome of each endpoint, as the screens would see it.
  std::optional<API::UserProxy> Register(const std::string& email,
                                         const std::string& password = "segredo1",
                                         API::ErrorProxy* error = nullptr);
  std::optional<std::string> SignIn(const std::string& email, const std::string& password,
                                    API::ErrorProxy* error = nullptr);
  std::optional<API::UserProxy> Me(API::ErrorProxy* error = nullptr);
  std::optional<API::SendEmailProxy> SendCode(const std::string& email,
                                              API::ErrorProxy* error = nullptr);
  bool Reset(const std::string& code, const std::string& password,
             API::ErrorProxy* error = nullptr);
  void UseToken(const std::string& token);
  // The code of the newest recovery e-mail to `email`, if any.
  std::optional<std::string> CodeFromOutbox(const std::string& email) const;
  int OutboxCount() const;

  API::LoginAPI& login() { return *API::APIFactory::GetApi<API::LoginAPI>(); }
  API::UserAPI& users() { return *API::APIFactory::GetApi<API::UserAPI>(); }
  API::PasswordAPI& password() { return *API::APIFactory::GetApi<API::PasswordAPI>(); }

  std::filesystem::path data_dir_;
  std::unique_ptr<backend::AccountServer> server_;
  std::unique_ptr<engine::HttpClient> client_ = std::make_unique<engine::HttpClient>();
  std::atomic<long long> offset_ms_{0};
  std::atomic<long long> frozen_ms_{0};  // 0: the clock runs
  int callbacks_ = 0;
};

}  // namespace backend_test
