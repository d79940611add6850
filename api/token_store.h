#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SecretStore;
class StoredSettings;
}  // namespace engine

namespace API {

// The sign-in token under the key "token": present means signed in, it is written at sign-in
// and deleted at sign-out. The value lives in the platform's secret store, never in the
// settings database and never in a log line.
class TokenStore {
 public:
  static constexpr std::string_view kKey = "token";

  // A token that an older build left in clear in the settings is moved into the secret store.
  TokenStore(engine::StoredSettings& settings, engine::SecretStore& secrets);
  // The stores of `engine::Platform::current()`.
  static TokenStore ForPlatform();

  bool HasToken() const;
  std::optional<std::string> GetToken() const;

  // After a sign-in: keeps the token and puts it, with no scheme word, into the HTTP client's
  // default "Authorization" header, so every later request carries it.
  void SaveToken(std::string_view token);
  // Sign-out: forgets the token. The default header stays until the next sign-in replaces it.
  void DeleteToken();
  // Start-up: when a token is kept, puts it into the default header. Returns whether one is.
  bool ApplyStoredToken() const;

 private:
  engine::StoredSettings* settings_;
  engine::SecretStore* secrets_;
};

}  // namespace API
