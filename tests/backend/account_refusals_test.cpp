/*
 * Sends account requests that the server has to refuse, through the client side of the fixture,
 * and checks the status and error body that come back. Two accounts are registered before each
 * test, so that one can act as the signed-in user and the other as somebody else. Handlers run
 * inside Run or Pump and store the answer in locals, which the test reads afterwards.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/net/http_client.h"
#include "tests/backend/server_fixture.h"
#include "tests/engine/net/support/pump.h"

namespace {

using API::StatusCode;
using backend_test::ServerFixture;

class AccountRefusals : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // A failed registration leaves a default UserProxy here instead of stopping the test, so a
    // mismatch on the ids further down may really be a setup failure.
    ana_ = Register("ana@example.com").value_or(API::UserProxy{});
    bia_ = Register("bia@example.com").value_or(API::UserProxy{});
  }

  // The name and phone are the same in every call, so only the id and the optional email decide
  // the outcome. The status starts as Sucess and only the error handler changes it.
  StatusCode Update(std::int32_t id, std::optional<std::string> email = std::nullopt) {
    API::UpdateUserPayload update;
    update.name = "Nome";
    update.phone = "1";
    update.email = email;
    StatusCode status = StatusCode::Sucess;
    // The handlers write to locals by reference, so they have to be done by the time Run returns.
    Run([&] {
      users().UpdateOne(
          id, update, [&](API::UserProxy) { ++callbacks(); },
          [&](API::ErrorProxy e) {
            status = e.statusCode;
            ++callbacks();
          });
    });
    return status;
  }

  API::UserProxy ana_, bia_;
};

TEST_F(AccountRefusals, SignInFailuresAreUnauthorized) {
  // An unknown address, a wrong password and blank fields must give the same status, so that a
  // sign-in does not tell which addresses have an account.
  struct Case {
    const char* user;
    const char* password;
  } cases[] = {{"nobody@example.com", "segredo1"}, {"ana@example.com", "errada"}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    API::ErrorProxy error;
    EXPECT_FALSE(SignIn(c.user, c.password, &error).has_value());
    EXPECT_EQ(error.statusCode, StatusCode::Unauthorized);
    EXPECT_EQ(error.path, "/auth/local");
    EXPECT_TRUE(error.timestamp.has_value());
    EXPECT_FALSE(error.message.empty());
  }
}

TEST_F(AccountRefusals, RegistrationStatusesTheScreenTellsApart) {
  // The last row differs from the address registered in SetUp only by its capitals, so Conflict
  // shows that addresses are compared without regard to case.
  struct Case {
    const char* email;
    const char* password;
    StatusCode status;
  } cases[] = {
      {"not-an-email", "segredo1", StatusCode::BadRequest},
      {"a@b", "segredo1", StatusCode::BadRequest},
      {"a b@example.com", "segredo1", StatusCode::BadRequest},
      {"a@@example.com", "segredo1", StatusCode::BadRequest},
      {"", "segredo1", StatusCode::BadRequest},
      {"new@example.com", "12345", StatusCode::BadRequest},
      {"ANA@example.com", "segredo1", StatusCode::Conflict},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.email);
    API::ErrorProxy error;
    EXPECT_FALSE(Register(c.email, c.password, &error).has_value());
    EXPECT_EQ(error.statusCode, c.status);
  }
  // Starting from None makes the check below fail if no error arrives.
  StatusCode status = StatusCode::None;
  Run([&] {
    users().CreateOne(
        {"Caio", "", "caio@example.com", "segredo1", false}, [&](API::UserProxy) { ++callbacks(); },
        [&](API::ErrorProxy e) {
          status = e.statusCode;
          ++callbacks();
        });
  });
  EXPECT_EQ(status, StatusCode::BadRequest) << "terms not accepted";
}

TEST_F(AccountRefusals, CurrentUserNeedsAValidToken) {
  for (const char* token : {"", "made-up-token", "Bearer "}) {
    SCOPED_TRACE(token);
    // The empty string is never set as a token, so the first round covers the case where the test
    // has set none.
    if (*token) UseToken(token);
    API::ErrorProxy error;
    EXPECT_FALSE(Me(&error).has_value());
    EXPECT_EQ(error.statusCode, StatusCode::Unauthorized);
  }
}

TEST_F(AccountRefusals, UpdatesOnlyTheSignedInUsersOwnRecord) {
  // This has to come before UseToken: the calls after it run as ana.
  EXPECT_EQ(Update(ana_.id), StatusCode::Unauthorized) << "no token";
  UseToken(SignIn("ana@example.com", "segredo1").value_or(""));
  EXPECT_EQ(Update(bia_.id), StatusCode::Forbidden);
  // No account registered here has this id, yet the answer is the same as for bia's record, so it
  // does not show which ids exist.
  EXPECT_EQ(Update(9999), StatusCode::Forbidden);
  // A new address needs the password first, so a token alone cannot even learn it is taken.
  EXPECT_EQ(Update(ana_.id, "BIA@example.com"), StatusCode::Forbidden);
  // A malformed address is reported as such even though no password was sent with it.
  EXPECT_EQ(Update(ana_.id, "broken@"), StatusCode::BadRequest);
  EXPECT_EQ(Update(ana_.id, "ana@example.com"), StatusCode::Sucess) << "the same address";
  EXPECT_EQ(Update(ana_.id), StatusCode::Sucess);
}

TEST_F(AccountRefusals, RecoveryAnswersAlikeForKnownAndUnknownAddresses) {
  auto known = SendCode("ana@example.com");
  auto unknown = SendCode("ghost@example.com");
  ASSERT_TRUE(known && unknown);
  EXPECT_EQ(known->isEmailSent, unknown->isEmailSent);
  // Only the presence of an expiry is compared, since the two requests are made at different
  // moments.
  EXPECT_EQ(known->expiresAt.has_value(), unknown->expiresAt.has_value());
  // Both requests were accepted but one message went out, and the answers do not show which
  // address got it.
  EXPECT_EQ(OutboxCount(), 1);
  EXPECT_FALSE(CodeFromOutbox("ghost@example.com").has_value());

  // Characters that would change the path arrive inside the one segment.
  EXPECT_TRUE(SendCode("a/b?c#d@example.com").has_value());
  API::ErrorProxy error;
  EXPECT_FALSE(SendCode("not an e-mail", &error).has_value());
  EXPECT_EQ(error.statusCode, StatusCode::BadRequest);
}

TEST_F(AccountRefusals, ResetCodesAreSingleUseAndReadAsTyped) {
  ASSERT_TRUE(SendCode("ana@example.com").has_value());
  const std::string code = CodeFromOutbox("ana@example.com").value_or("");
  // Three groups of four symbols and two dashes make 14. An outbox without a code gives an empty
  // string and stops the test here.
  ASSERT_EQ(code.size(), 14u);
  // Picks another value should the drawn code happen to be all zeros, so wrong can never equal it.
  const std::string wrong = code == "0000-0000-0000" ? "0000-0000-0001" : "0000-0000-0000";

  API::ErrorProxy error;
  EXPECT_FALSE(Reset(wrong, "nova-senha", &error));
  EXPECT_EQ(error.statusCode, StatusCode::NotFound);
  EXPECT_FALSE(Reset(code, "123", &error)) << "a refused password keeps the code";
  EXPECT_EQ(error.statusCode, StatusCode::BadRequest);
  // Typed in lower case and without the dashes, it is the same code.
  std::string typed;
  for (char c : code)
    if (c != '-') typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(Reset(typed, "nova-senha"));
  // The success above used the code up, so it now gets the same NotFound as a code that was never
  // issued.
  EXPECT_FALSE(Reset(code, "outra-senha", &error));
  EXPECT_EQ(error.statusCode, StatusCode::NotFound);

  // Wrong guesses at one code do not burn another player's.
  ASSERT_TRUE(SendCode("bia@example.com").has_value());
  const std::string bia_code = CodeFromOutbox("bia@example.com").value_or("");
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Reset(wrong, "nova-senha"));
  EXPECT_TRUE(Reset(bia_code, "nova-senha"));
}

TEST_F(AccountRefusals, BodiesOverSixtyFourKibOrCompressedAreRefused) {
  // 64 * 1024 + 1 = 65537 bytes is one past the cap. A thousand x's fit but are not JSON, hence
  // 400, and the same bytes labelled gzip give 415, so the label is refused without a look at the
  // content.
  struct Case {
    std::size_t size;
    const char* encoding;
    int status;
  } cases[] = {{64 * 1024 + 1, nullptr, 413}, {1000, nullptr, 400}, {1000, "gzip", 415}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + (c.encoding ? c.encoding : ""));
    engine::HttpRequest request;
    request.method = "POST";
    request.url = server_->url() + "/users";
    request.has_body = true;
    request.body = std::string(c.size, 'x');
    // A compressed body could inflate far past the cap, so the server takes none.
    if (c.encoding) request.headers = {{"Content-Encoding", c.encoding}};
    std::optional<engine::HttpResponse> response;
    client_->send(request, [&](const engine::HttpResponse& r) { response = r; });
    // The callback may run after send has returned, so the test pumps until it has filled
    // response.
    Pump([&] { return response.has_value(); });
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->status, c.status);
    auto body = engine::Json::parse(response->body);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->get_int("statusCode"), c.status);
  }
}

}  // namespace
