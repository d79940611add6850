#include <gtest/gtest.h>

#include <set>

#include "backend/attempt_limiter.h"
#include "backend/email_address.h"
#include "backend/error_body.h"
#include "backend/password_hasher.h"
#include "backend/secret_digest.h"
#include "backend/server_options.h"

namespace {

using namespace std::chrono_literals;

TEST(EmailAddress, AcceptsCommonAddressesAndRefusesMalformedOnes) {
  for (const char* ok : {"ana@example.com", "a.b+c@sub.example.co", "a/b?c@example.com",
                         "x_y-z@a-b.example.org", "ANA@EXAMPLE.COM"}) {
    SCOPED_TRACE(ok);
    EXPECT_TRUE(backend::EmailAddress::IsValid(ok));
  }
  for (const char* bad :
       {"", "ana", "@example.com", "ana@", "ana@example", "ana@example.c", "a b@example.com",
        "a..b@example.com", ".a@example.com", "a@-example.com", "a@example..com", "a@b@example.com",
        "a@example.com1", "ana@exa_mple.com", "a\"b@example.com"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(backend::EmailAddress::IsValid(bad));
  }
  EXPECT_FALSE(backend::EmailAddress::IsValid(std::string(65, 'a') + "@example.com"));
  EXPECT_EQ(backend::EmailAddress::Normalize("Ana@Example.COM"), "ana@example.com");
}

TEST(AttemptLimiter, CountsInsideASlidingWindow) {
  backend::AttemptLimiter limiter(3, 60s);
  const auto t0 = std::chrono::system_clock::time_point{} + 1000h;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(limiter.Exceeded("k", t0 + std::chrono::seconds(i)));
    limiter.Record("k", t0 + std::chrono::seconds(i));
  }
  EXPECT_TRUE(limiter.Exceeded("k", t0 + 10s));
  EXPECT_FALSE(limiter.Exceeded("other", t0 + 10s));
  EXPECT_FALSE(limiter.Exceeded("k", t0 + 60s)) << "the first event left the window";
  limiter.Clear("k");
  EXPECT_FALSE(limiter.Exceeded("k", t0 + 10s));
}

TEST(AttemptLimiter, ForgetsKeysWhoseEventsExpired) {
  backend::AttemptLimiter limiter(5, 60s);
  const auto t0 = std::chrono::system_clock::time_point{} + 1000h;
  for (int i = 0; i < 2000; ++i) limiter.Record("k" + std::to_string(i), t0);
  EXPECT_LE(limiter.keys(), 2000u);
  for (int i = 0; i < 1100; ++i) limiter.Record("late" + std::to_string(i), t0 + 120s);
  EXPECT_LT(limiter.keys(), 2000u);
}

TEST(ErrorBody, CarriesTheMembersTheGameReadsAndNoSecretsInThePath) {
  auto body = backend::ErrorBody::Make(404, "/users/password/reset/123456", "m",
                                       std::chrono::system_clock::time_point{});
  EXPECT_EQ(
      body.dump(),
      R"({"statusCode":404,"timestamp":"1970-01-01T00:00:00.000Z","path":"/users/password/reset","message":"m","error":"Not Found"})");
  EXPECT_EQ(backend::ErrorBody::RedactedPath("/users/password/forgot/email/a@b.co"),
            "/users/password/forgot/email");
  EXPECT_EQ(backend::ErrorBody::RedactedPath("/users/7?x=1"), "/users/7");
}

TEST(PasswordHasher, VerifiesOnlyTheRightPassword) {
  backend::PasswordHasher hasher(backend::PasswordHasher::Minimal());
  auto hash = hasher.Hash("segredo1");
  ASSERT_TRUE(hash.has_value());
  EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(hash->find("segredo1"), std::string::npos);
  EXPECT_TRUE(hasher.Verify(*hash, "segredo1"));
  EXPECT_FALSE(hasher.Verify(*hash, "segredo2"));
  EXPECT_FALSE(hasher.Verify("", "segredo1"));
  EXPECT_FALSE(hasher.Verify("garbage", "segredo1"));
  EXPECT_NE(hasher.Hash("segredo1"), hash) << "salted";
  EXPECT_GT(hasher.TimeSpent().count(), 0);
}

TEST(SecretDigest, TokensAndCodesHaveTheirShape) {
  std::set<std::string> tokens;
  for (int i = 0; i < 50; ++i) {
    const std::string token = backend::SecretDigest::RandomToken();
    EXPECT_EQ(token.size(), 43u);
    EXPECT_EQ(
        token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos);
    tokens.insert(token);
    const std::string code = backend::SecretDigest::RandomCode();
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
  }
  EXPECT_EQ(tokens.size(), 50u);
  EXPECT_EQ(backend::SecretDigest::Digest("a").size(), 64u);
  EXPECT_NE(backend::SecretDigest::KeyedDigest("123456", "k1"),
            backend::SecretDigest::KeyedDigest("123456", "k2"));
}

TEST(ServerOptions, ReadsTheCommandLine) {
  std::string error;
  bool help = false;
  auto options = backend::ServerOptions::Parse(
      {"--port", "0", "--data", "/tmp/d", "--outbox", "/tmp/o", "--hash-cost", "minimal"}, error,
      help);
  ASSERT_TRUE(options.has_value()) << error;
  EXPECT_EQ(options->port, 0);
  EXPECT_EQ(options->data_dir, "/tmp/d");
  EXPECT_EQ(options->outbox_dir, std::filesystem::path("/tmp/o"));
  EXPECT_EQ(options->host, "127.0.0.1");
  auto defaults = backend::ServerOptions::Parse({}, error, help);
  ASSERT_TRUE(defaults.has_value());
  EXPECT_EQ(defaults->port, 8080);

  for (std::vector<std::string> bad :
       std::vector<std::vector<std::string>>{{"--port"},
                                             {"--port", "70000"},
                                             {"--port", "12x"},
                                             {"--what", "1"},
                                             {"--hash-cost", "none"}}) {
    SCOPED_TRACE(bad[0]);
    EXPECT_FALSE(backend::ServerOptions::Parse(bad, error, help).has_value());
    EXPECT_FALSE(help);
  }
  EXPECT_FALSE(backend::ServerOptions::Parse({"--help"}, error, help).has_value());
  EXPECT_TRUE(help);
}

}  // namespace
