/*
 * Checks the time limits and quotas of the account server by moving the fixture's clock forward
 * instead of waiting: how long reset codes and sign-ins last, and how many recovery e-mails one
 * address gets.
 */
#include <gtest/gtest.h>

#include "tests/backend/server_fixture.h"

namespace {

using API::StatusCode;
using backend_test::ServerFixture;
using namespace std::chrono_literals;

class AccountExpiry : public ServerFixture {};

TEST_F(AccountExpiry, ResetCodesLastFifteenMinutes) {
  ASSERT_TRUE(Register("ana@example.com").has_value());
  struct Case {
    std::chrono::seconds wait;
    bool accepted;
  } cases[] = {{14min + 50s, true}, {15min + 1s, false}};
  // Each pass requests a fresh code, so its age is just this wait: 890 seconds is accepted, 901 is
  // not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait.count());
    ASSERT_TRUE(SendCode("ana@example.com").has_value());
    const std::string code = CodeFromOutbox("ana@example.com").value_or("");
    Advance(c.wait);
    API::ErrorProxy error;
    EXPECT_EQ(Reset(code, "nova-senha", &error), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(error.statusCode, StatusCode::NotFound);
    }
  }
}

TEST_F(AccountExpiry, SignInsExpire) {
  ASSERT_TRUE(Register("ana@example.com").has_value());
  UseToken(SignIn("ana@example.com", "segredo1").value_or(""));
  EXPECT_TRUE(Me().has_value());
  // Stops one minute short of 30 days; the two minutes added next land one minute past it.
  Advance(std::chrono::hours(24 * 30) - 1min);
  EXPECT_TRUE(Me().has_value());
  Advance(2min);
  API::ErrorProxy error;
  EXPECT_FALSE(Me(&error).has_value());
  EXPECT_EQ(error.statusCode, StatusCode::Unauthorized);
}

TEST_F(AccountExpiry, RecoveryEmailsPerAddressAreLimited) {
  ASSERT_TRUE(Register("ana@example.com").has_value());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(SendCode("ana@example.com").has_value());
  // All five requests report success but only three mails are written, so the limit isn't shown to
  // the caller.
  EXPECT_EQ(OutboxCount(), 3);
  Advance(16min);
  ASSERT_TRUE(SendCode("ana@example.com").has_value());
  EXPECT_EQ(OutboxCount(), 4);
}

}  // namespace
