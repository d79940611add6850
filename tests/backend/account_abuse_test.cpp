/*
 * Sends raw HTTP requests from several loopback source addresses to an account server and checks
 * how it limits, refuses and logs them. The AccountAbuse fixture registers one account, and its
 * helpers send a request from a given address and reduce the answer to a status. Waits are passed
 * by advancing the fixture's clock rather than by sleeping. The last test builds its own server,
 * with few workers and a short deadline, and talks to it over plain sockets in real time.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/json/json.h"
#include "engine/log/log_capture.h"
#include "tests/backend/loopback_client.h"
#include "tests/backend/server_fixture.h"
#include "tests/backend/temp_folder.h"

// What one client can do to another: guess codes, fail sign-ins, hold a stolen token, write
// into the log. Clients are told apart by their loopback source address.
namespace {

using backend_test::LoopbackClient;
using backend_test::ServerFixture;
using namespace std::chrono_literals;

class AccountAbuse : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before the server is used.
    ASSERT_FALSE(HasFatalFailure());
    ana_id_ = Register("ana@example.com").value_or(API::UserProxy{}).id;
  }
  LoopbackClient From(const char* source) const { return LoopbackClient(source, server_->port()); }
  // The password is pasted into the JSON as it stands, so it must not contain quotes or
  // backslashes.
  static std::string SignInBody(const char* password) {
    return R"({"username":"ana@example.com","password":")" + std::string(password) + R"("})";
  }
  // Gives 0 when no answer came, which no HTTP status equals, so a lost connection fails the
  // comparison instead of crashing the test. When asked, it also hands back the retry-after
  // header, or an empty string if there was none.
  int SignInFrom(const char* source, const char* password, std::string* retry = nullptr) {
    auto r = From(source).Send("POST", "/auth/local", SignInBody(password));
    if (r && retry) *retry = r->headers.count("retry-after") ? r->headers["retry-after"] : "";
    return r ? r->status : 0;
  }
  int ResetFrom(const char* source, const std::string& code) {
    auto r = From(source).Send("POST", "/users/password/reset/" + code,
                               R"({"newPassword":"nova-senha"})");
    return r ? r->status : 0;
  }
  std::string TokenFor(const char* password = "segredo1") {
    auto r = From("127.0.0.4").Send("POST", "/auth/local", SignInBody(password));
    auto body = r ? engine::Json::parse(r->body) : std::nullopt;
    return body ? body->get_string("token") : "";
  }

  std::int32_t ana_id_ = 0;
};

TEST_F(AccountAbuse, WrongResetCodesSlowTheGuesserAndVoidNoCode) {
  ASSERT_TRUE(SendCode("ana@example.com").has_value());
  const std::string code = CodeFromOutbox("ana@example.com").value_or("");
  ASSERT_EQ(code.size(), 14u) << "XXXX-XXXX-XXXX";
  // Ten different wrong codes, 0000-0000-0000 to 0000-0000-0009, are each answered 404; the
  // eleventh try from the same address gets 429.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(ResetFrom("127.0.0.2", "0000-0000-000" + std::to_string(i)), 404);
  auto refused =
      From("127.0.0.2")
          .Send("POST", "/users/password/reset/0000-0000-0000", R"({"newPassword":"nova-senha"})");
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->status, 429);
  EXPECT_FALSE(refused->headers["retry-after"].empty());
  // The guesser's address is held; the code itself is as good as ever for its owner.
  EXPECT_EQ(ResetFrom("127.0.0.3", code), 200);
  EXPECT_TRUE(SignIn("ana@example.com", "nova-senha").has_value());
  Advance(15min);
  EXPECT_EQ(ResetFrom("127.0.0.2", "0000-0000-0000"), 404) << "a new window";
}

TEST_F(AccountAbuse, FailedSignInsDelayTheAddressWithGrowingWaitsNotTheOwner) {
  // Five failures are answered normally and the sixth try is held for 1 second. Once that has
  // passed, a single further failure is enough to start the next wait, of 2 seconds.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SignInFrom("127.0.0.2", "errada"), 401);
  std::string retry;
  // Sends the right password, so a 429 shows that the hold applies whatever the password is.
  EXPECT_EQ(SignInFrom("127.0.0.2", "segredo1", &retry), 429);
  EXPECT_EQ(retry, "1");
  EXPECT_EQ(SignInFrom("127.0.0.3", "segredo1"), 200) << "the owner elsewhere signs in";
  Advance(1s);
  EXPECT_EQ(SignInFrom("127.0.0.2", "errada"), 401);
  EXPECT_EQ(SignInFrom("127.0.0.2", "errada", &retry), 429);
  EXPECT_EQ(retry, "2") << "each wait doubles";
  Advance(2s);
  EXPECT_EQ(SignInFrom("127.0.0.2", "segredo1"), 200);
  EXPECT_EQ(SignInFrom("127.0.0.2", "errada"), 401) << "a success forgets the failures";
}

TEST_F(AccountAbuse, SuccessfulSignInsFromOneAddressAreNeverHeld) {
  // Fifty failures from one address over every account start the waits; successes do not
  // count toward them, so a busy address (a café's network) signs in all day.
  for (int i = 0; i < 60; ++i) ASSERT_EQ(SignInFrom("127.0.0.2", "segredo1"), 200) << i;
}

TEST_F(AccountAbuse, SimultaneousWrongPasswordsCheckNoMoreThanTheLimit) {
  Freeze();  // no wait may run out while the requests are served
  // Atomic because forty client threads add to them; they are read only after every thread has
  // been joined.
  std::atomic<int> checked{0}, held{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 40; ++i) {
    clients.emplace_back([&] {
      const int status = SignInFrom("127.0.0.2", "errada");
      (status == 401 ? checked : held) += 1;
    });
  }
  for (auto& t : clients) t.join();
  // Five is also the number of failures answered before the first wait in the one-by-one test, so
  // arriving together must gain nothing.
  EXPECT_LE(checked.load(), 5);
  EXPECT_EQ(checked + held, 40);
}

TEST_F(AccountAbuse, ChangingTheEmailNeedsThePasswordAndEndsOldCodes) {
  // The code is requested before the address changes, so that it can be tried again afterwards.
  ASSERT_TRUE(SendCode("ana@example.com").has_value());
  const std::string old_code = CodeFromOutbox("ana@example.com").value_or("");
  // The token is the whole header value, with no scheme word before it.
  const LoopbackClient::Headers auth = {{"Authorization", TokenFor()}};
  const std::string path = "/users/" + std::to_string(ana_id_);
  // The password is required only when the e-mail really changes: leaving it out or getting it
  // wrong gives 403, while sending the current address or none gives 200 without it.
  struct Case {
    const char* body;
    int status;
  } cases[] = {
      {R"({"name":"Ana","phone":"1","email":"thief@example.com"})", 403},
      {R"({"name":"Ana","phone":"1","email":"thief@example.com","password":"errada"})", 403},
      {R"({"name":"Ana","phone":"1","email":"ana@example.com"})", 200},  // no change
      {R"({"name":"Ana","phone":"1"})", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto r = From("127.0.0.2").Send("PUT", path, c.body, auth);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->status, c.status);
  }
  EXPECT_TRUE(SignIn("ana@example.com", "segredo1").has_value()) << "still at the old address";

  auto r =
      From("127.0.0.2")
          .Send(
              "PUT", path,
              R"({"name":"Ana","phone":"1","email":"ana.nova@example.com","password":"segredo1"})",
              auth);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(engine::Json::parse(r->body)->get_string("email"), "ana.nova@example.com");
  EXPECT_EQ(ResetFrom("127.0.0.3", old_code), 404) << "the code went to the old address";
  EXPECT_EQ(OutboxCount(), 2) << "the recovery e-mail and the notice to the old address";
  EXPECT_TRUE(SignIn("ana.nova@example.com", "segredo1").has_value());
}

TEST_F(AccountAbuse, SignOutEndsTheSessionOnTheServer) {
  const LoopbackClient::Headers auth = {{"Authorization", TokenFor()}};
  const LoopbackClient client = From("127.0.0.2");
  EXPECT_EQ(client.Send("GET", "/users/me", "", auth)->status, 200);
  EXPECT_EQ(client.Send("DELETE", "/auth/local", "", auth)->status, 204);
  // The same token that gave 200 above must now be refused, and a second sign-out with it is
  // refused too.
  EXPECT_EQ(client.Send("GET", "/users/me", "", auth)->status, 401);
  EXPECT_EQ(client.Send("DELETE", "/auth/local", "", auth)->status, 401);
  EXPECT_EQ(client.Send("DELETE", "/auth/local")->status, 401);
}

TEST_F(AccountAbuse, ControlCharactersInNamesAndPhonesAreRefused) {
  const LoopbackClient client = From("127.0.0.2");
  const LoopbackClient::Headers auth = {{"Authorization", TokenFor()}};
  // The values are raw strings, so the backslashes travel inside the JSON and the control
  // characters appear only once the server has parsed it. The last case, U+0085, lies outside
  // ASCII, so a check for codes below 0x20 alone would miss it.
  struct Case {
    const char* name;
    const char* phone;
  } cases[] = {{R"(Ana\u0000Admin)", "1"},
               {R"(Ana\nB)", "1"},
               {"Ana", R"(1\t2)"},
               {R"(\u001b[2JAna)", "1"},
               {"Ana", R"(\u0085)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.phone);
    // One fragment feeds both requests, so registering and updating are held to the same rule.
    const std::string fields =
        std::string(R"("name":")") + c.name + R"(","phone":")" + c.phone + R"(")";
    auto created = client.Send(
        "POST", "/users",
        "{" + fields +
            R"(,"email":"new@example.com","password":"segredo1","hasAcceptedTerms":true})");
    EXPECT_EQ(created->status, 400);
    auto updated =
        client.Send("PUT", "/users/" + std::to_string(ana_id_), "{" + fields + "}", auth);
    EXPECT_EQ(updated->status, 400);
  }
}

TEST_F(AccountAbuse, EncodedNewlinesInAPathCannotForgeALogLine) {
  // The fixture's server goes before another is created on the same data folder. The new one keeps
  // the default for log_requests, and the test depends on the request being logged.
  server_.reset();
  backend::AccountServer::Options options;
  options.data_dir = data_dir_;
  options.cost = backend::PasswordHasher::Minimal();
  std::string error;
  server_ = backend::AccountServer::Create(std::move(options), &error);
  ASSERT_NE(server_, nullptr) << error;
  server_->Start();
  engine::log::LogCapture capture;
  // Decoded, the path holds a newline followed by text shaped like a log entry, then a carriage
  // return and an escape character.
  auto r = From("127.0.0.2").Send("GET", "/x%0A%5B00:00:00.000%5D%20%5Binfo%5D%20forged%0D%1B");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->status, 404);
  server_.reset();  // the log line is written once the answer is out
  ASSERT_TRUE(capture.contains("forged"));
  for (const auto& line : capture.lines()) {
    EXPECT_EQ(line.text.find_first_of("\n\r\x1b"), std::string::npos) << line.text;
  }
  // The control characters must show up as visible escapes, so the request stays on one line and
  // can still be read.
  EXPECT_TRUE(capture.contains("/x\\n[00:00:00.000] [info] forged\\r\\x1b"));
}

}  // namespace

namespace {

// Slow clients hold no worker: a request must arrive whole soon after its first byte, and one
// address may hold only so many connections, while other clients are served all along.
TEST(AccountFront, SlowClientsAreCutOffAndAddressesCapped) {
  const auto data = backend_test::TempFolder("account-front-");
  backend::AccountServer::Options options;
  options.data_dir = data;
  options.cost = backend::PasswordHasher::Minimal();
  options.log_requests = false;
  // Fewer workers than the four connections allowed per address, so stalled requests could occupy
  // them all if each one held a worker.
  options.workers = 2;
  options.request_deadline = std::chrono::milliseconds(300);
  options.connections_per_address = 4;
  std::string error;
  auto server = backend::AccountServer::Create(std::move(options), &error);
  ASSERT_NE(server, nullptr) << error;
  server->Start();

  // Four connections from 127.0.0.2 that send half a request and stall: more than the workers.
  std::vector<int> stalled;
  for (int i = 0; i < 5; ++i) {
    // The test owns this socket and closes it in the loop below. The 33 bytes sent end after the
    // Host line, without the blank line that completes a request. MSG_NOSIGNAL turns a write to a
    // connection already closed by the server into an error instead of a SIGPIPE that would end
    // the process.
    const int fd = LoopbackClient("127.0.0.2", server->port()).Connect();
    ASSERT_GE(fd, 0);
    ::send(fd, "GET /users/me HTTP/1.1\r\nHost: x\r\n", 33, MSG_NOSIGNAL);
    stalled.push_back(fd);
  }
  // Another client is answered at once, although every worker would be taken by a stall.
  auto other = LoopbackClient("127.0.0.3", server->port()).Send("GET", "/users/me");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->status, 401);
  // The fifth connection from 127.0.0.2 was one too many; the others are cut off with 408
  // once the deadline passes (waiting on the sockets, not on a clock).
  std::vector<int> statuses;
  for (int fd : stalled) {
    std::string answer;
    char buffer[2048];
    pollfd p{fd, POLLIN, 0};
    // Reads until the server closes the connection, an error occurs or nothing arrives for 5
    // seconds, so a server that never cuts off fails the test instead of hanging it.
    while (::poll(&p, 1, 5000) > 0) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
    // "HTTP/1.1 " is 9 characters long, so the status digits start at offset 9: "HTTP/1.1 408 ..."
    // gives 408. An answer too short to hold them counts as 0.
    statuses.push_back(answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0);
    ::close(fd);
  }
  // Counts the statuses without regard to which socket received which.
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 408), 4);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 503), 1);
  server.reset();
  std::filesystem::remove_all(data);
}

}  // namespace
