/*
 * Checks the server's building blocks one at a time by calling them directly, with no server or
 * database running. Times are passed in as plain numbers or fixed time points, so the attempt
 * limits and timestamps can be checked exactly and without sleeping. Many of the tests run a table
 * of inputs through one call, and a trace or streamed value names the row that failed. The folder
 * test works on real directories below the system's temporary path and removes them at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <set>

#include "backend/attempt_policy.h"
#include "backend/email_address.h"
#include "backend/error_body.h"
#include "backend/password_hasher.h"
#include "backend/private_folder.h"
#include "backend/request_fields.h"
#include "backend/secret_digest.h"
#include "backend/server_options.h"
#include "backend/user_body.h"
#include "engine/json/json.h"

namespace {

using namespace std::chrono_literals;

TEST(EmailAddress, AcceptsCommonAddressesAndRefusesMalformedOnes) {
  for (const char* ok : {"ana@example.com", "a.b+c@sub.example.co", "a/b?c@example.com",
                         "x_y-z@a-b.example.org", "ANA@EXAMPLE.COM"}) {
    SCOPED_TRACE(ok);
    EXPECT_TRUE(backend::EmailAddress::IsValid(ok));
  }
  // Less obvious refusals are a one-letter last label (c), a digit in the last label (com1), an
  // underscore or a leading hyphen in the domain, and a dot that opens the local part or follows
  // another dot.
  for (const char* bad :
       {"", "ana", "@example.com", "ana@", "ana@example", "ana@example.c", "a b@example.com",
        "a..b@example.com", ".a@example.com", "a@-example.com", "a@example..com", "a@b@example.com",
        "a@example.com1", "ana@exa_mple.com", "a\"b@example.com"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(backend::EmailAddress::IsValid(bad));
  }
  // One character more than the 64 that mail standards allow before the @.
  EXPECT_FALSE(backend::EmailAddress::IsValid(std::string(65, 'a') + "@example.com"));
  EXPECT_EQ(backend::EmailAddress::Normalize("Ana@Example.COM"), "ana@example.com");
}

TEST(AttemptPolicy, FixedWindowClosesAfterTheAllowance) {
  // Three attempts per 60'000 ms. The two zeros leave out the growing delays, which the next test
  // covers.
  const backend::AttemptPolicy policy{3, 60'000, 0, 0};
  backend::AttemptPolicy::State state;
  const std::int64_t t0 = 1'000'000;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(policy.Take(state, t0 + i * 1000).allowed);
  // The attempts so far came at t0, t0 + 1000 and t0 + 2000. The window runs from the first one,
  // so 60'000 - 10'000 = 50'000 ms remain; counted from the last it would be 52'000.
  auto refused = policy.Take(state, t0 + 10'000);
  EXPECT_FALSE(refused.allowed);
  EXPECT_EQ(refused.retry_after_ms, 50'000) << "until the window that began at t0 ends";
  EXPECT_EQ(state.count, 3) << "a refused attempt is not counted";
  // The end of the window is exclusive: exactly 60'000 ms after t0 is already the next one.
  EXPECT_TRUE(policy.Take(state, t0 + 60'000).allowed) << "a new window";
}

TEST(AttemptPolicy, DelaysDoubleUpToTheCapAndQuietTimeForgets) {
  // Two attempts are free, then the delay starts at 1000 ms and is capped at 8000 ms; 600'000 ms
  // is the quiet time after which the count starts over.
  const backend::AttemptPolicy policy{2, 600'000, 1000, 8000};
  backend::AttemptPolicy::State state;
  std::int64_t now = 5'000'000;
  EXPECT_TRUE(policy.Take(state, now).allowed);
  EXPECT_TRUE(policy.Take(state, now).allowed);
  // From the second attempt on, each one waits twice as long as the one before, up to 8 s.
  for (std::int64_t wait : {1000, 2000, 4000, 8000, 8000}) {
    SCOPED_TRACE(wait);
    // One millisecond too early is refused with 1 ms to go. That refusal must not push the next
    // allowed moment back, as the attempt at now + wait has to succeed. The allowed ones fall 0,
    // 0, 1, 3, 7, 15 and 23 s after the start.
    auto early = policy.Take(state, now + wait - 1);
    EXPECT_FALSE(early.allowed);
    EXPECT_EQ(early.retry_after_ms, 1);
    now += wait;
    EXPECT_TRUE(policy.Take(state, now).allowed);
  }
  now += 600'000;
  EXPECT_TRUE(policy.Take(state, now).allowed);
  // The attempt just taken is itself counted, hence 1 and not 0.
  EXPECT_EQ(state.count, 1) << "ten quiet minutes forget the failures";
}

// The account written straight to text reads exactly as the general JSON writer prints it,
// whatever the fields hold: quotes, backslashes, control characters, accents and emoji, DEL,
// and bytes that are not UTF-8 (which that writer replaces).
TEST(UserBody, WritesWhatTheJsonWriterWould) {
  // The text with control characters passes its length, 24, because a plain literal would end at
  // the embedded NUL and lose the last three letters.
  const std::vector<std::string> texts = {"",
                                          "Bench",
                                          "Jo\xc3\xa3o \"Z\xc3\xa9\" d'\xc3\x81vila \\ 100%",
                                          std::string("tab\tnew\nret\rbell\x07nul\0end", 24),
                                          "\b\f\x1f\x7f",
                                          "\xe2\x82\xac \xf0\x9f\x98\x80",
                                          "bad \xc3 tail",
                                          "overlong \xc0\xaf, surrogate \xed\xa0\x80",
                                          "cut \xf0\x9f\x98"};
  for (const std::string& text : texts) {
    backend::StoredUser user;
    // This is 2^53 + 1, the first whole number a double cannot hold; an id that went through one
    // would end in 992.
    user.id = 9007199254740993;
    user.name = text;
    user.email = "a@b.co";
    user.phone = text;
    // The expected object has no member for the hash, so writing it out in any form would break
    // the comparison.
    user.password_hash = "never shown";
    engine::Json expected = engine::Json::object();
    expected.set("id", engine::Json(user.id));
    expected.set("name", engine::Json(user.name));
    expected.set("email", engine::Json(user.email));
    expected.set("phone", engine::Json(user.phone));
    EXPECT_EQ(backend::UserBody::Write(user), expected.dump()) << text;
  }
}

TEST(ErrorBody, CarriesTheMembersTheGameReadsAndNoSecretsInThePath) {
  // A default time_point is the clock's epoch, which makes the timestamp a known text and lets the
  // whole body be compared.
  auto body = backend::ErrorBody::Make(404, "/users/password/reset/123456", "m",
                                       std::chrono::system_clock::time_point{});
  EXPECT_EQ(
      body.dump(),
      R"({"statusCode":404,"timestamp":"1970-01-01T00:00:00.000Z","path":"/users/password/reset","message":"m","error":"Not Found"})");
  EXPECT_EQ(backend::ErrorBody::RedactedPath("/users/password/forgot/email/a@b.co"),
            "/users/password/forgot/email");
  // An ordinary id stays in the path and only the query is dropped, unlike the reset code and the
  // address above, which are cut off.
  EXPECT_EQ(backend::ErrorBody::RedactedPath("/users/7?x=1"), "/users/7");
}

TEST(PasswordHasher, VerifiesOnlyTheRightPassword) {
  // The minimal cost keeps the repeated hashing in this test short.
  backend::PasswordHasher hasher(backend::PasswordHasher::Minimal());
  auto hash = hasher.Hash("segredo1");
  ASSERT_TRUE(hash.has_value());
  // With position 0, rfind can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(hash->find("segredo1"), std::string::npos);
  EXPECT_TRUE(hasher.Verify(*hash, "segredo1"));
  EXPECT_FALSE(hasher.Verify(*hash, "segredo2"));
  // An empty or unreadable stored hash has to count as a wrong password.
  EXPECT_FALSE(hasher.Verify("", "segredo1"));
  EXPECT_FALSE(hasher.Verify("garbage", "segredo1"));
  EXPECT_NE(hasher.Hash("segredo1"), hash) << "salted";
  EXPECT_GT(hasher.TimeSpent().count(), 0);
}

TEST(SecretDigest, TokensAndCodesHaveTheirShape) {
  // A set drops duplicates, so a size of 50 after the loop means that no two tokens were equal.
  std::set<std::string> tokens;
  for (int i = 0; i < 50; ++i) {
    const std::string token = backend::SecretDigest::RandomToken();
    // 43 characters of 6 bits hold 258 bits, the length that 32 bytes take in unpadded URL-safe
    // base64.
    EXPECT_EQ(token.size(), 43u);
    EXPECT_EQ(
        token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos);
    tokens.insert(token);
    const std::string code = backend::SecretDigest::RandomCode();
    ASSERT_EQ(code.size(), 14u);
    EXPECT_EQ(code[4], '-');
    EXPECT_EQ(code[9], '-');
    std::string symbols = code.substr(0, 4) + code.substr(5, 4) + code.substr(10, 4);
    // The 32 symbols leave out I, L, O and U, which keeps lookalikes out of the codes.
    EXPECT_EQ(symbols.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ"), std::string::npos);
    EXPECT_EQ(backend::SecretDigest::NormalizeCode(code), code);
  }
  EXPECT_EQ(tokens.size(), 50u);
  EXPECT_EQ(backend::SecretDigest::Digest("a").size(), 64u);
  // What a player may type for "7K3Q-M9XD-2W1P" reads as that code; anything else stays itself.
  for (const char* typed :
       {"7K3Q-M9XD-2W1P", "7k3qm9xd2w1p", "7K3Q M9XD 2WLP", " 7k3q-m9xd-2wip", "7K3QM9XD2W1P"})
    EXPECT_EQ(backend::SecretDigest::NormalizeCode(typed), "7K3Q-M9XD-2W1P") << typed;
  for (const char* other : {"", "123456", "7K3Q-M9XD-2W1", "7K3Q-M9XD-2W1P9", "7K3Q-M9XD-2W1U"})
    EXPECT_EQ(backend::SecretDigest::NormalizeCode(other), other);
  // The same text under two keys must differ, which shows that the key enters the digest.
  EXPECT_NE(backend::SecretDigest::KeyedDigest("123456", "k1"),
            backend::SecretDigest::KeyedDigest("123456", "k2"));
}

TEST(ServerOptions, ReadsTheCommandLine) {
  auto parsed = backend::ServerOptions::Parse(
      {"--port", "0", "--data", "/tmp/d", "--outbox", "/tmp/o", "--hash-cost", "minimal"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.text;
  // Zero is a value of its own and must not be taken for a missing port, which would give the
  // default of 8080.
  EXPECT_EQ(parsed.options->port, 0);
  EXPECT_EQ(parsed.options->data_dir, "/tmp/d");
  EXPECT_EQ(parsed.options->outbox_dir, std::filesystem::path("/tmp/o"));
  EXPECT_EQ(parsed.options->host, "127.0.0.1");
  EXPECT_EQ(parsed.options->cost.memlimit, backend::PasswordHasher::Minimal().memlimit);
  auto defaults = backend::ServerOptions::Parse({});
  ASSERT_TRUE(defaults.options.has_value());
  EXPECT_EQ(defaults.options->port, 8080);
  EXPECT_EQ(defaults.options->data_dir, "account-server-data");
  EXPECT_FALSE(defaults.options->outbox_dir.has_value());
  EXPECT_TRUE(backend::ServerOptions::Parse({"--port=9000"}).options.has_value());

  // No options with status 0 means that the text was asked for; status 2 means a bad command line.
  // 70000 is above the highest port, 65535, and 12x must not be read as 12.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;  // a fragment of what is printed
  } cases[] = {
      {{"--help"}, 0, "--hash-cost"},
      {{"--version"}, 0, "account_server "},
      {{"--port"}, 2, "--port"},
      {{"--port", "70000"}, 2, "--port"},
      {{"--port", "12x"}, 2, "--port"},
      {{"--what", "1"}, 2, "--what"},
      {{"--hash-cost", "none"}, 2, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    auto result = backend::ServerOptions::Parse(c.args);
    EXPECT_FALSE(result.options.has_value());
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_NE(result.text.find(c.says), std::string::npos) << result.text;
  }
}

TEST(RequestFields, ControlCharactersAndClientKeys) {
  using backend::RequestFields;
  // The NUL row passes its length so that the view does not stop at the NUL. The bytes c2 85
  // encode U+0085, a control character, while c2 a0 below is a no-break space and is accepted, so
  // the first byte alone cannot decide.
  for (std::string_view bad :
       {std::string_view("Ana\0x", 5), std::string_view("a\tb"), std::string_view("a\nb"),
        std::string_view("\x1b[2J"), std::string_view("a\x7f"), std::string_view("a\xc2\x85")})
    EXPECT_TRUE(RequestFields::HasControl(bad)) << bad;
  for (std::string_view ok : {"Ana Lívia", "11 99999-0000", "\xc2\xa0", ""})
    EXPECT_FALSE(RequestFields::HasControl(ok)) << ok;
  EXPECT_EQ(RequestFields::ClientKey("127.0.0.2"), "127.0.0.2");
  // An IPv4 address mapped into IPv6 gets the plain IPv4 key, so a client has one key whichever
  // way it connects.
  EXPECT_EQ(RequestFields::ClientKey("::ffff:10.1.2.3"), "10.1.2.3");
  // These two addresses share their first 64 bits and so one key; changing the lower half does not
  // make a new client.
  EXPECT_EQ(RequestFields::ClientKey("2001:db8:1:2:aaaa::1"), "2001:0db8:0001:0002::/64");
  EXPECT_EQ(RequestFields::ClientKey("2001:db8:1:2:bbbb::9"), "2001:0db8:0001:0002::/64");
}

// The data folder: made owner-only, an existing one keeps its mode, a world-writable one is
// refused (a scratch folder once went from 1777 to 0700).
TEST(PrivateFolder, MakesOwnerOnlyKeepsExistingModesRefusesWorldWritable) {
  std::random_device random;
  // The random name keeps runs at the same time apart. The root does not exist yet, so the first
  // Prepare has to create it along with the folder inside.
  const auto root = std::filesystem::temp_directory_path() /
                    ("private-folder-" + std::to_string(random()) + std::to_string(random()));
  auto mode_of = [](const std::filesystem::path& p) {
    struct stat info {};
    ::stat(p.c_str(), &info);
    // The mask keeps the sticky bit as well as the nine permission bits, which the 01777 row
    // needs.
    return info.st_mode & 07777;
  };
  std::string error;
  ASSERT_TRUE(backend::PrivateFolder::Prepare(root / "made", &error)) << error;
  EXPECT_EQ(mode_of(root / "made"), 0700u);

  // What counts is the write bit for others, 2 in the last digit: 0703 has it (3 = 2 + 1) and is
  // refused, 0755 does not. The sticky bit of 01777 makes no difference.
  struct Case {
    mode_t mode;
    bool accepted;
  } cases[] = {{0755, true}, {0750, true}, {01777, false}, {0777, false}, {0703, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The mode is written in decimal here, so 0755 gives m493.
    const auto folder = root / ("m" + std::to_string(c.mode));
    std::filesystem::create_directories(folder);
    // The mode create_directories gives depends on the umask, so it is set explicitly.
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    // Otherwise the message of an earlier row could satisfy the check below.
    error.clear();
    EXPECT_EQ(backend::PrivateFolder::Prepare(folder, &error), c.accepted);
    EXPECT_EQ(mode_of(folder), c.mode) << "an existing folder keeps its mode";
    if (!c.accepted) {
      EXPECT_NE(error.find("anyone may write"), std::string::npos) << error;
    }
  }
  std::filesystem::remove_all(root);
}

}  // namespace
