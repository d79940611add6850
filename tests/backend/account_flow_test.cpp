#include <gtest/gtest.h>

#include "api/rest_client_api.h"
#include "tests/backend/server_fixture.h"

namespace {

using backend_test::ServerFixture;

class AccountFlow : public ServerFixture {};

TEST_F(AccountFlow, RegisterSignInUpdateAndRecoverThePassword) {
  auto created = Register("Ana@Example.com");
  ASSERT_TRUE(created.has_value());
  EXPECT_GT(created->id, 0);
  EXPECT_EQ(created->email, "ana@example.com");
  EXPECT_EQ(created->name, "Jogador");

  auto token = SignIn("ana@example.com", "segredo1");
  ASSERT_TRUE(token.has_value());
  EXPECT_GE(token->size(), 43u);  // 32 random bytes
  UseToken(*token);

  auto me = Me();
  ASSERT_TRUE(me.has_value());
  EXPECT_EQ(me->id, created->id);
  EXPECT_EQ(me->phone, "11 99999-0000");

  API::UpdateUserPayload update;
  update.name = "Ana Maria";
  update.phone = "21 3333-4444";
  std::optional<API::UserProxy> updated;
  Run([&] {
    users().UpdateOne(
        created->id, update,
        [&](API::UserProxy u) {
          updated = u;
          ++callbacks();
        },
        [&](API::ErrorProxy) { ++callbacks(); });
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
  API::APIFactory::ResetForTesting();
  client_ = std::make_unique<engine::HttpClient>();
  server_.reset();
  backend::AccountServer::Options options;
  options.data_dir = data_dir_;
  options.cost = backend::PasswordHasher::Minimal();
  options.log_requests = false;
  std::string error;
  server_ = backend::AccountServer::Create(std::move(options), &error);
  ASSERT_NE(server_, nullptr) << error;
  server_->Start();
  API::APIFactory::ResetForTesting();
  API::APIFactory::Initialize(server_->url(), std::make_unique<API::RestClientAPI>(*client_),
                              false);
  EXPECT_TRUE(SignIn("bia@example.com", "segredo1").has_value());
}

}  // namespace
