/*
 * Keeps the sign-in token in the secret store and copies it into the HTTP client's default header,
 * which requests use. Construction first clears any copy out of the plain settings; after that the
 * settings are not touched again. ApplyStoredToken does at start-up what SaveToken does at
 * sign-in, without writing.
 */
#include "api/token_store.h"

#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"
#include "engine/platform/secret_store.h"
#include "engine/platform/stored_settings.h"

namespace API {

TokenStore::TokenStore(engine::StoredSettings& settings, engine::SecretStore& secrets)
    : settings_(&settings), secrets_(&secrets) {
  if (!settings_->has_key(kKey)) return;
  const std::string legacy = settings_->get_string(kKey);
  // A token already in the secret store wins over the one from the settings.
  if (!legacy.empty() && !secrets_->has(kKey)) secrets_->set(kKey, legacy);
  settings_->delete_key(kKey);
  engine::log::warning(
      "API: a sign-in token was found in clear in stored settings; moved it "
      "into the secret store");
}

TokenStore TokenStore::ForPlatform() {
  engine::Platform& platform = engine::Platform::current();
  return TokenStore(platform.settings(), platform.secrets());
}

bool TokenStore::HasToken() const {
  return secrets_->has(kKey);
}

std::optional<std::string> TokenStore::GetToken() const {
  return secrets_->get(kKey);
}

void TokenStore::SaveToken(std::string_view token) {
  if (!secrets_->set(kKey, token))
    engine::log::warning(
        "API: the sign-in token could not be written to disk; it holds for "
        "this run only");
  // Set whether or not the write succeeded, so the player stays signed in for this run.
  engine::HttpClient::set_default_header("Authorization", token);
}

void TokenStore::DeleteToken() {
  if (!secrets_->remove(kKey))
    engine::log::warning("API: the sign-in token could not be removed from disk");
}

bool TokenStore::ApplyStoredToken() const {
  auto token = GetToken();
  if (!token) return false;
  engine::HttpClient::set_default_header("Authorization", *token);
  return true;
}

}  // namespace API
