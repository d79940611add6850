/*
 * Runs the HTTP client against real loopback servers: a scripted one that records what it
 * receives, and a hostile one used here for its silence. A request is queued with send(), and its
 * completion runs later from poll(), so each test must pump the client before it looks at a
 * response. Most tests go through the fixture's Send(), which does both steps; those about timing,
 * limits, cancelling or a second client call send() themselves. Default headers are shared by the
 * whole process, so the fixture clears them after each test.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/log/log_capture.h"
#include "tests/engine/net/support/hostile_server.h"
#include "tests/engine/net/support/pump.h"
#include "tests/engine/net/support/scripted_server.h"

namespace {

using net_test::HostileServer;
using net_test::RecordedRequest;
using net_test::ScriptedResponse;
using net_test::ScriptedServer;

// A loopback port with nobody listening: bound, then released.
int ClosedPort() {
  // The port field stays zero, so the kernel picks a free port at bind, and getsockname then reads
  // which one it was. Once the socket is closed, connecting to that port is refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Without this, an Authorization header set by one test would go out with the requests of the
  // next.
  void TearDown() override { engine::HttpClient::clear_default_headers(); }

  // Turns the asynchronous call into a blocking one by pumping the client until the completion has
  // filled the result. If that does not happen, the test is marked as failed and a default
  // response is returned, so the caller's checks can still run.
  engine::HttpResponse Send(engine::HttpRequest request) {
    std::optional<engine::HttpResponse> out;
    client.send(std::move(request), [&](const engine::HttpResponse& r) { out = r; });
    EXPECT_TRUE(net_test::PumpUntil(client, [&] { return out.has_value(); }));
    return out.value_or(engine::HttpResponse{});
  }

  engine::HttpClient client;
};

TEST_F(HttpClientTest, CompletesFromPollNeverFromSend) {
  ScriptedServer server([](const RecordedRequest&) { return ScriptedResponse{200, "{}"}; });
  int calls = 0;
  engine::HttpRequest request;
  request.url = server.url() + "/x";
  client.send(request, [&](const engine::HttpResponse&) { ++calls; });
  // The server may well have answered by now, but nothing may be called back until the client is
  // polled.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(client.pending(), 1u);
  ASSERT_TRUE(net_test::PumpAll(client));
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, SendsMethodBodyAndContentType) {
  ScriptedServer server([](const RecordedRequest&) { return ScriptedResponse{201, "{\"ok\":1}"}; });
  struct Case {
    const char* method;
    bool has_body;
  } cases[] = {{"POST", true}, {"POST", false}, {"PUT", true}, {"GET", false}, {"DELETE", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + (c.has_body ? " with body" : " without body"));
    engine::HttpRequest request;
    request.method = c.method;
    request.url = server.url() + "/things";
    request.has_body = c.has_body;
    request.body = c.has_body ? "{\"a\":1}" : "";
    auto response = Send(request);
    EXPECT_TRUE(response.ok());
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "{\"ok\":1}");
    // The server's own record shows what really went over the wire, not what the client meant to
    // send.
    const RecordedRequest seen = server.requests().back();
    EXPECT_EQ(seen.method, c.method);
    EXPECT_EQ(seen.body, c.has_body ? "{\"a\":1}" : "");
    EXPECT_EQ(seen.has("content-type"), c.has_body);
    if (c.has_body) {
      EXPECT_EQ(seen.header("content-type"), "application/json");
    }
    if (std::string(c.method) == "POST") {
      // A POST without a body must still state a length of 0; the body {"a":1} is 7 bytes long.
      EXPECT_EQ(seen.header("content-length"), c.has_body ? "7" : "0");
    }
  }
}

TEST_F(HttpClientTest, DefaultHeadersGoWithEveryRequestUntilRemoved) {
  ScriptedServer server([](const RecordedRequest&) { return ScriptedResponse{200, "{}"}; });
  engine::HttpRequest request;
  request.url = server.url() + "/me";
  ASSERT_TRUE(engine::HttpClient::set_default_header("Authorization", "token-1"));
  Send(request);
  EXPECT_EQ(server.requests().back().header("authorization"), "token-1");

  engine::HttpClient other;  // the table is process-wide, not per client
  std::optional<engine::HttpResponse> done;
  other.send(request, [&](const engine::HttpResponse& r) { done = r; });
  net_test::PumpUntil(other, [&] { return done.has_value(); });
  EXPECT_EQ(server.requests().back().header("authorization"), "token-1");

  engine::HttpClient::set_default_header("authorization", "token-2");  // names ignore case
  request.headers = {{"X-Extra", "1"}};
  Send(request);
  EXPECT_EQ(server.requests().back().header("authorization"), "token-2");
  EXPECT_EQ(server.requests().back().header("x-extra"), "1");

  // A header on the request replaces the default of the same name, and here too the case of the
  // name is ignored.
  request.headers = {{"AUTHORIZATION", "per-request"}};
  Send(request);
  EXPECT_EQ(server.requests().back().header("authorization"), "per-request");

  engine::HttpClient::remove_default_header("Authorization");
  request.headers.clear();
  Send(request);
  EXPECT_FALSE(server.requests().back().has("authorization"));
}

TEST_F(HttpClientTest, RefusesHeaderValuesThatCouldSmuggleHeaders) {
  engine::log::LogCapture log;
  // A line break in the value would end this header and start another one, so the whole value is
  // refused and nothing is stored, as the lookup below shows.
  EXPECT_FALSE(engine::HttpClient::set_default_header("Authorization", "abc\r\nX-Evil: 1"));
  EXPECT_FALSE(engine::HttpClient::set_default_header("Bad Name", "v"));
  EXPECT_FALSE(engine::HttpClient::default_header("Authorization").has_value());
  // The log names the refused header but must not repeat its value, which may be a credential.
  EXPECT_TRUE(log.contains("Authorization"));
  EXPECT_FALSE(log.contains("abc"));
}

TEST_F(HttpClientTest, RetriesOnlyRequestsThatGotNoResponse) {
  ScriptedServer server([](const RecordedRequest&) { return ScriptedResponse{500, "{}"}; });
  HostileServer silent(HostileServer::Mode::NeverAnswers);
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x";
  struct Case {
    const char* name;
    std::string url;
    // Retries count the extra tries after the first, so a request that never gets a response makes
    // retries + 1 attempts: 2 retries give 3. Any response, even a 500, ends the request after 1.
    int retries;
    int attempts;
    bool responded;
  } cases[] = {
      {"refused, no retry", refused, 0, 1, false},
      {"refused, one retry", refused, 1, 2, false},
      {"refused, two retries", refused, 2, 3, false},
      {"timeout, one retry", silent.url(), 1, 2, false},
      {"HTTP 500 is never retried", server.url() + "/x", 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::HttpRequest request;
    request.url = c.url;
    request.retries = c.retries;
    // Keeps the case with the silent server short, since each of its attempts has to run into the
    // timeout.
    request.timeout_seconds = 1;
    // The client is shared by all the cases and its attempt counter keeps growing, so only the
    // difference belongs to this case.
    const int before = client.stats().attempts;
    auto response = Send(request);
    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.attempts, c.attempts);
    EXPECT_EQ(client.stats().attempts - before, c.attempts);
    EXPECT_EQ(response.responded, c.responded);
    EXPECT_FALSE(response.error.empty());
  }
  // Of the five cases only the last one goes to this server, so a retried 500 would show up here
  // as a second request.
  EXPECT_EQ(server.request_count(), 1u);
}

TEST_F(HttpClientTest, HttpErrorCarriesStatusLineAndBody) {
  ScriptedServer server([](const RecordedRequest&) {
    return ScriptedResponse{404, R"({"statusCode":404})"};
  });
  engine::HttpRequest request;
  request.url = server.url() + "/missing";
  auto response = Send(request);
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(response.error, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(response.body, R"({"statusCode":404})");
}

TEST_F(HttpClientTest, SpeaksOnlyHttpAndHttps) {
  for (const char* url :
       {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "", "/relative"}) {
    SCOPED_TRACE(url);
    engine::HttpRequest request;
    request.url = url;
    // Retries are allowed on purpose: a refused URL must still leave the attempt counter where it
    // was.
    request.retries = 3;
    const int before = client.stats().attempts;
    std::optional<engine::HttpResponse> out;
    client.send(request, [&](const engine::HttpResponse& r) { out = r; });
    // Even a request refused at once reports through poll(), so callers see the same order of
    // events as with a real transfer.
    EXPECT_FALSE(out.has_value());
    client.poll();
    ASSERT_TRUE(out.has_value());
    EXPECT_FALSE(out->responded);
    EXPECT_FALSE(out->error.empty());
    EXPECT_EQ(client.stats().attempts, before);
  }
}

TEST_F(HttpClientTest, BodyCapHoldsWhileReceiving) {
  // The first limit is the largest body accepted, in bytes. The cap is inclusive: 1024 bytes pass,
  // 10000 do not.
  engine::HttpClient small(engine::HttpClient::Limits{1024, 5, 15});
  ScriptedServer server([](const RecordedRequest& r) {
    return ScriptedResponse{200, std::string(r.path == "/big" ? 10000 : 1024, 'x')};
  });
  struct Case {
    const char* path;
    bool ok;
  } cases[] = {{"/big", false}, {"/exact", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    engine::HttpRequest request;
    request.url = server.url() + c.path;
    request.retries = 1;
    std::optional<engine::HttpResponse> out;
    small.send(request, [&](const engine::HttpResponse& r) { out = r; });
    ASSERT_TRUE(net_test::PumpUntil(small, [&] { return out.has_value(); }));
    EXPECT_EQ(out->ok(), c.ok);
    EXPECT_EQ(out->attempts, 1);  // a server that answered is not asked twice
    if (!c.ok) {
      // A body over the cap is dropped whole, so no caller can mistake its first part for a
      // complete answer.
      EXPECT_TRUE(out->body.empty());
    }
  }
  // The peak shows that the client stopped at the cap while receiving, rather than storing all
  // 10000 bytes and checking afterwards.
  EXPECT_LE(small.stats().peak_body_bytes, 1024u);
}

TEST_F(HttpClientTest, DebugLinesShowMethodUrlAndStatusOnly) {
  ScriptedServer server([](const RecordedRequest&) {
    return ScriptedResponse{401, R"({"message":"response-secret"})"};
  });
  // Each place that can carry a secret gets its own text, in header, query, request body and
  // response body, so a failing check tells which one reached the log.
  engine::HttpClient::set_default_header("Authorization", "header-secret");
  engine::log::LogCapture log;
  engine::HttpRequest request;
  request.method = "POST";
  request.url = server.url() + "/auth/local?password=query-secret";
  request.has_body = true;
  request.body = R"({"password":"body-secret"})";
  request.debug = true;
  Send(request);
  EXPECT_TRUE(log.contains("POST " + server.url() + "/auth/local"));
  EXPECT_TRUE(log.contains("-> 401"));
  for (const char* secret : {"header-secret", "body-secret", "response-secret", "query-secret"})
    EXPECT_FALSE(log.contains(secret)) << secret;

  log.clear();
  request.url = server.url() + "/users/password/reset/123456";
  // Here the secret is part of the path, where cutting off the query does not help, so log_url
  // replaces the URL in the log while the request still goes to the real one.
  request.log_url = server.url() + "/users/password/reset/(code)";
  Send(request);
  EXPECT_TRUE(log.contains("/users/password/reset/(code)"));
  EXPECT_FALSE(log.contains("123456"));

  log.clear();
  request.debug = false;
  Send(request);
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(HttpClientTest, ThrowingCompletionIsContainedAndOthersStillRun) {
  ScriptedServer server([](const RecordedRequest&) { return ScriptedResponse{200, "{}"}; });
  engine::log::LogCapture log;
  engine::HttpRequest request;
  request.url = server.url() + "/x";
  int finished = 0;
  // The throwing completion must neither leave poll() nor keep the other two requests from
  // finishing; it shows up only as one logged error.
  client.send(request, [](const engine::HttpResponse&) { throw std::runtime_error("boom"); });
  client.send(request, [&](const engine::HttpResponse&) { ++finished; });
  client.send(request, {});  // an empty completion is allowed
  ASSERT_TRUE(net_test::PumpAll(client));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(log.count(engine::log::Level::Error), 1);
}

TEST_F(HttpClientTest, CancelAndDestroyDropPendingCompletions) {
  HostileServer silent(HostileServer::Mode::NeverAnswers);
  engine::HttpRequest request;
  request.url = silent.url();
  int calls = 0;
  client.send(request, [&](const engine::HttpResponse&) { ++calls; });
  // One poll before cancelling gives the client the chance to start the transfer, so the test is
  // not only about a request still waiting in the queue.
  client.poll();
  client.cancel_all();
  EXPECT_EQ(client.pending(), 0u);
  {
    // Leaving this scope destroys the client with its request still open, which must drop the
    // completion without calling it.
    engine::HttpClient doomed;
    doomed.send(request, [&](const engine::HttpResponse&) { ++calls; });
    doomed.poll();
  }
  EXPECT_EQ(calls, 0);
}

}  // namespace
