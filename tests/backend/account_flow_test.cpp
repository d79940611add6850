/*
 * Takes an account through its whole life using the game's own API client: register, sign in,
 * update, recover the password. A second test restarts the server and signs in again. Each step
 * relies on the one before, so the results needed later are asserted fatally.
 */
#include <gtest/gtest.h>

#include "tests/backend/server_fixture.h"

namespace {

using backend_test::ServerFixture;

class AccountFlow : public ServerFixture {};

TEST_F(AccountFlow, RegisterSignInUpdateAndRecoverThePassword) {
  // Registered in mixed case; the address comes back in lower case, and signing in uses that form.
  auto created = Register("Ana@Example.com");
  ASSERT_TRUE(created.has_value());
  EXPECT_GT(created->id, 0);
  EXPECT_EQ(created->email, "ana@example.com");
  EXPECT_EQ(created->name, "Jogador");

  auto token = SignIn("ana@example.com", "segredo1");
  ASSERT_TRUE(token.has_value());
  // 32 bytes are 256 bits, which at 6 bits per base64 character need 43 characters without
  // padding.
  EXPECT_GE(token->size(), 43u);  // 32 random bytes
  UseToken(*token);

  auto me = Me();
  ASSERT_TRUE(me.has_value());
  EXPECT_EQ(me->id, created->id);
  EXPECT_EQ(me->phone, "11 99999-0000");

  API::UpdateUserPayload update;
  update.name = "Ana Maria";
  update.phone = "21 3333-4444";
  auto updated = Await<API::UserProxy>(nullptr, [&](auto done, auto failed) {
    users().UpdateOne(created->id, update, done, failed);
  });
  ASSERT_TRUE(updated.has_value());
  EXPECT_EQ(updated->name, "Ana Maria");
  EXPECT_EQ(updated->phone, "21 3333-4444");
  EXPECT_EQ(updated->email, "ana@example.com") << "an update without e-mail keeps it";

  auto sent = SendCode("ana@example.com");
  ASSERT_TRUE(sent.has_value());
  EXPECT_TRUE(sent->isEmailSent);
  ASSERT_TRUE(sent->expiresAt.has_value());
  auto code = CodeFromOutbox("ana@example.com");
  ASSERT_TRUE(code.has_value());
  EXPECT_TRUE(Reset(*code, "nova-senha"));

  API::ErrorProxy error;
  EXPECT_FALSE(SignIn("ana@example.com", "segredo1", &error).has_value());
  EXPECT_EQ(error.statusCode, API::StatusCode::WrongPassword);
  EXPECT_TRUE(SignIn("ana@example.com", "nova-senha").has_value());

  EXPECT_FALSE(Me(&error).has_value()) << "a new password ends the old sign-ins";
  EXPECT_EQ(error.statusCode, API::StatusCode::Unauthorized);
}

TEST_F(AccountFlow, DataOutlivesTheServer) {
  ASSERT_TRUE(Register("bia@example.com").has_value());
  // Client and server are both replaced, so the sign-in below can succeed only if the account was
  // read back from stored data.
  API::APIFactory::ResetForTesting();
  client_ = std::make_unique<engine::HttpClient>();
  server_.reset();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  EXPECT_TRUE(SignIn("bia@example.com", "segredo1").has_value());
}

}  // namespace
