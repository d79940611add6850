/*
 * Follows a sign-in token through the three places that matter: the secret store that keeps it,
 * the plain settings that must not, and the default Authorization header that sends it. TokenStore
 * works on stores owned by the test, so a test can prepare or inspect them directly. The header is
 * static on the HTTP client and has a life of its own, separate from the kept token.
 */
#include "api/token_store.h"

#include <gtest/gtest.h>

#include "api/account/login_api.h"
#include "api/api_factory.h"
#include "api/rest_client_api.h"
#include "engine/log/log_capture.h"
#include "engine/net/http_client.h"
#include "engine/platform/secret_store.h"
#include "engine/platform/stored_settings.h"
#include "tests/engine/net/support/pump.h"
#include "tests/engine/net/support/scripted_server.h"

namespace {

class TokenStoreTest : public ::testing::Test {
 protected:
  // Both the headers and the API registry are global, so they would carry over into the next test.
  void TearDown() override {
    engine::HttpClient::clear_default_headers();
    API::APIFactory::ResetForTesting();
  }

  engine::StoredSettings settings{""};
  engine::SecretStore secrets{""};
};

TEST_F(TokenStoreTest, SignInKeepsTheTokenOutOfTheSettingsAndInTheHeader) {
  engine::log::LogCapture log;
  API::TokenStore tokens(settings, secrets);
  EXPECT_FALSE(tokens.HasToken());
  tokens.SaveToken("tok-123");
  EXPECT_TRUE(tokens.HasToken());
  EXPECT_EQ(tokens.GetToken(), "tok-123");
  EXPECT_FALSE(settings.has_key("token"));
  EXPECT_EQ(secrets.get("token"), "tok-123");
  EXPECT_EQ(engine::HttpClient::default_header("Authorization"), "tok-123");
  // The log capture starts before the store is built, so it covers construction as well as saving.
  EXPECT_FALSE(log.contains("tok-123"));
}

TEST_F(TokenStoreTest, SignOutForgetsTheTokenButLeavesTheHeader) {
  API::TokenStore tokens(settings, secrets);
  tokens.SaveToken("tok-1");
  tokens.DeleteToken();
  EXPECT_FALSE(tokens.HasToken());
  // A second store built on the same settings and secrets finds no token either, so the deletion
  // reached the storage and not just the first object.
  EXPECT_FALSE(API::TokenStore(settings, secrets).HasToken());
  EXPECT_EQ(engine::HttpClient::default_header("Authorization"), "tok-1");
}

TEST_F(TokenStoreTest, StartUpPutsAKeptTokenIntoTheHeader) {
  secrets.set("token", "kept");
  API::TokenStore tokens(settings, secrets);
  // Building the store is not what fills the header; this call does it and reports whether there
  // was a token to apply.
  EXPECT_TRUE(tokens.ApplyStoredToken());
  EXPECT_EQ(engine::HttpClient::default_header("Authorization"), "kept");
  // The header is emptied first, or the value applied above would still be there and hide what the
  // second call does.
  engine::HttpClient::clear_default_headers();
  secrets.remove("token");
  EXPECT_FALSE(tokens.ApplyStoredToken());
  EXPECT_FALSE(engine::HttpClient::default_header("Authorization").has_value());
}

TEST_F(TokenStoreTest, ATokenLeftInClearIsMovedIntoTheSecretStore) {
  engine::log::LogCapture log;
  settings.set_string("token", "legacy");
  // The move happens in the constructor: the settings key is already gone on the next line, before
  // any other method is called.
  API::TokenStore tokens(settings, secrets);
  EXPECT_FALSE(settings.has_key("token"));
  EXPECT_EQ(tokens.GetToken(), "legacy");
  EXPECT_FALSE(log.contains("legacy"));
}

TEST_F(TokenStoreTest, SignInAfterSignOutStillCarriesTheOldHeader) {
  net_test::ScriptedServer server([](const net_test::RecordedRequest&) {
    return net_test::ScriptedResponse{200, R"({"token":"new"})"};
  });
  engine::HttpClient client;
  // The registry keeps its first setup, so it is emptied before this test's server is put in.
  API::APIFactory::ResetForTesting();
  API::APIFactory::Initialize(server.url(), std::make_unique<API::RestClientAPI>(client), false);
  API::TokenStore tokens(settings, secrets);
  tokens.SaveToken("old");
  tokens.DeleteToken();
  std::string received;
  API::APIFactory::GetApi<API::LoginAPI>()->Login(
      {"a@b.co", "pw"}, [&](API::TokenProxy t) { received = t.token; }, {});
  ASSERT_TRUE(net_test::PumpAll(client));
  EXPECT_EQ(received, "new");
  // The reply's token went to the callback and was not saved, so the header on the recorded
  // request is the one SaveToken set.
  EXPECT_EQ(server.requests().back().header("authorization"), "old");
}

}  // namespace
