/*
 * Drives the REST transport over real HTTP against a local scripted server and checks which
 * callback receives what. A test sets the next response, issues a request and pumps the client;
 * the callbacks run during the pump, not inside the request call. A readable success reaches the
 * response callback, and other outcomes reach the error callback as an ErrorProxy, built from the
 * body if it can be read and from a fallback if not. Default headers are static on the HTTP
 * client, so they outlive a test unless cleared.
 */
#include "api/rest_client_api.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "api/account/user_proxy.h"
#include "engine/log/log_capture.h"
#include "engine/net/http_client.h"
#include "engine/net/iso8601.h"
#include "tests/api/api_test_support.h"
#include "tests/engine/net/support/pump.h"
#include "tests/engine/net/support/scripted_server.h"

namespace {

using API::ErrorProxy;
using API::StatusCode;
using API::UserProxy;
using api_test::Outcome;
using net_test::RecordedRequest;
using net_test::ScriptedResponse;
using net_test::ScriptedServer;

// Members are built in the order they are declared: the response exists before the server whose
// handler reads it, and the client before the API that is constructed from it. Keep that order
// when adding members.
class RestClientApiTest : public ::testing::Test {
 protected:
  // The handler reads the response when a request arrives, not when the server is built, so a test
  // can change it between requests.
  RestClientApiTest() : server([this](const RecordedRequest&) { return next; }), api(client) {}
  // A header left behind would be sent by the requests of later tests too.
  void TearDown() override { engine::HttpClient::clear_default_headers(); }

  // Runs one GET to its end and collects both kinds of callback, so a test can check that exactly
  // one of them fired. The callbacks hold references to the local outcome, which is why pumping
  // finishes before it is returned.
  Outcome Get(const std::string& path = "/users/me") {
    Outcome out;
    api.Get<UserProxy, ErrorProxy>(
        api_test::Options(server.url() + path), [&](UserProxy u) { out.results.push_back(u); },
        [&](ErrorProxy e) { out.errors.push_back(e); });
    EXPECT_EQ(out.calls(), 0) << "called back before a frame passed";
    EXPECT_TRUE(net_test::PumpAll(client));
    return out;
  }

  ScriptedResponse next;
  ScriptedServer server;
  engine::HttpClient client;
  API::RestClientAPI api;
};

TEST_F(RestClientApiTest, SuccessBodyBecomesTheRecord) {
  next = {200, R"({"id": 42, "name": "Ana", "email": "a@b.co", "phone": "1", "extra": true})"};
  Outcome out = Get();
  ASSERT_EQ(out.results.size(), 1u);
  EXPECT_TRUE(out.errors.empty());
  EXPECT_EQ(out.results[0].id, 42);
  EXPECT_EQ(out.results[0].name, "Ana");
}

TEST_F(RestClientApiTest, FailuresBecomeErrorProxies) {
  // Three groups of cases. A readable error body supplies the fields itself, even against the HTTP
  // status: 500 with a body of 409 gives Conflict, and a missing statusCode gives None. An
  // unreadable error body is dropped whole, so a list as message loses its valid 400 too and gives
  // Unknown with the HTTP status line as message. A success that is no record gives Unknown with a
  // fixed text.
  struct Case {
    const char* name;
    ScriptedResponse response;
    StatusCode status;
    std::string message;
    std::string error;
    bool has_path;
  } cases[] = {
      {"error body with 401",
       {401,
        R"({"statusCode":401,"timestamp":"2026-01-02T03:04:05Z","path":"/auth/local","message":"bad","error":"Unauthorized"})"},
       StatusCode::Unauthorized,
       "bad",
       "Unauthorized",
       true},
      {"members in another case",
       {404, R"({"StatusCode":404,"MESSAGE":"no such code"})"},
       StatusCode::NotFound,
       "no such code",
       "",
       false},
      {"body status wins over the HTTP status",
       {500, R"({"statusCode":409})"},
       StatusCode::Conflict,
       "",
       "",
       false},
      {"no statusCode member", {400, R"({"message":"m"})"}, StatusCode::None, "m", "", false},
      {"404 with an empty body",
       {404, ""},
       StatusCode::Unknown,
       "HTTP/1.1 404 Not Found",
       "",
       false},
      {"500 with an HTML page",
       {500, "<html><body>oops</body></html>", "text/html"},
       StatusCode::Unknown,
       "HTTP/1.1 500 Internal Server Error",
       "",
       false},
      {"message is a list",
       {400, R"({"statusCode":400,"message":["a","b"]})"},
       StatusCode::Unknown,
       "HTTP/1.1 400 Bad Request",
       "",
       false},
      {"timestamp is not a date",
       {400, R"({"statusCode":400,"timestamp":"soon"})"},
       StatusCode::Unknown,
       "HTTP/1.1 400 Bad Request",
       "",
       false},
      {"success that is not the record",
       {200, "[1,2]"},
       StatusCode::Unknown,
       "the response could not be read",
       "",
       false},
      {"success with an empty body",
       {204, ""},
       StatusCode::Unknown,
       "the response could not be read",
       "",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    next = c.response;
    Outcome out = Get();
    EXPECT_TRUE(out.results.empty());
    ASSERT_EQ(out.errors.size(), 1u);
    const ErrorProxy& e = out.errors[0];
    EXPECT_EQ(e.statusCode, c.status);
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.error, c.error);
    EXPECT_EQ(e.path.has_value(), c.has_path);
    // The one case with a path also has a timestamp, so a single flag covers both.
    EXPECT_EQ(e.timestamp.has_value(), c.has_path);
  }
}

TEST_F(RestClientApiTest, UnauthorizedAndWrongPasswordAreOneStatus) {
  next = {401, R"({"statusCode":401,"timestamp":"2026-01-02T03:04:05.250Z","path":"/auth/local"})"};
  Outcome out = Get();
  ASSERT_EQ(out.errors.size(), 1u);
  // Both names stand for 401, so the status alone cannot tell a wrong password from another
  // refusal. The path is still there to show which request failed.
  EXPECT_EQ(out.errors[0].statusCode, StatusCode::WrongPassword);
  EXPECT_EQ(out.errors[0].statusCode, StatusCode::Unauthorized);
  EXPECT_EQ(out.errors[0].path, "/auth/local");
  EXPECT_EQ(out.errors[0].timestamp, engine::parse_iso8601("2026-01-02T03:04:05.250Z"));
}

TEST_F(RestClientApiTest, NoConnectionIsSentTwiceThenReportedOnce) {
  Outcome out;
  // Nothing is expected to listen on port 1, so the connection fails before any HTTP status
  // exists.
  API::RequestOptions options = api_test::Options("http://127.0.0.1:1/users/me");
  const int before = client.stats().attempts;
  api.Get<UserProxy, ErrorProxy>(
      options, [&](UserProxy u) { out.results.push_back(u); },
      [&](ErrorProxy e) { out.errors.push_back(e); });
  ASSERT_TRUE(net_test::PumpAll(client));
  // Two attempts but one error: the first failure is retried without telling the caller, and the
  // second is reported.
  EXPECT_EQ(client.stats().attempts - before, 2);
  ASSERT_EQ(out.errors.size(), 1u);
  EXPECT_EQ(out.errors[0].statusCode, StatusCode::Unknown);
  EXPECT_FALSE(out.errors[0].message.empty());
  EXPECT_FALSE(out.errors[0].path.has_value());
}

// Calling the error callback again with the fallback error would show a second message for a
// request that failed once.
TEST_F(RestClientApiTest, ThrowingErrorCallbackIsNotCalledAgain) {
  engine::log::LogCapture log;
  next = {401, R"({"statusCode":401,"message":"bad"})"};
  int calls = 0;
  api.Get<UserProxy, ErrorProxy>(api_test::Options(server.url() + "/users/me"), {},
                                 [&](ErrorProxy) {
                                   // The count goes up before the throw, so a second call would be
                                   // seen even though this one does not return normally.
                                   ++calls;
                                   throw std::runtime_error("screen fault");
                                 });
  // Pumping still completes, so the exception stays inside the delivery and ends up in the log
  // instead of reaching the frame loop.
  ASSERT_TRUE(net_test::PumpAll(client));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.contains("screen fault"));
}

TEST_F(RestClientApiTest, ThrowingResponseCallbackIsNotAnHttpFailure) {
  next = {200, R"({"id": 1})"};
  int errors = 0;
  // The request itself succeeded, so a fault in the caller's own code must not be turned into an
  // error proxy.
  api.Get<UserProxy, ErrorProxy>(
      api_test::Options(server.url() + "/users/me"),
      [](UserProxy) { throw std::runtime_error("fault"); }, [&](ErrorProxy) { ++errors; });
  ASSERT_TRUE(net_test::PumpAll(client));
  EXPECT_EQ(errors, 0);
}

TEST_F(RestClientApiTest, AbsentCallbacksDropTheirOutcome) {
  for (int status : {200, 500}) {
    next = {status, R"({"id": 1})"};
    api.Get<UserProxy, ErrorProxy>(api_test::Options(server.url() + "/x"), {}, {});
  }
  EXPECT_TRUE(net_test::PumpAll(client));
  // Two calls gave two requests: leaving out the callbacks does not stop the sending, and an
  // answered request is not sent again the way a failed connection is.
  EXPECT_EQ(server.request_count(), 2u);
}

TEST_F(RestClientApiTest, DeleteDeliversOnceWithOrWithoutARecord) {
  struct Case {
    // An empty body is a valid answer to a delete and gives an empty optional, while the same body
    // makes a GET fail. The second body uses "ID", so it also shows that a delete's record is
    // matched without regard to case.
    const char* body;
    bool has_record;
  } cases[] = {{"", false}, {R"({"ID": 5})", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    next = {200, c.body};
    std::vector<std::optional<UserProxy>> results;
    api.Delete<UserProxy, ErrorProxy>(api_test::Options(server.url() + "/users/5"),
                                      [&](std::optional<UserProxy> u) { results.push_back(u); },
                                      {});
    ASSERT_TRUE(net_test::PumpAll(client));
    // The callback runs once in both cases, so a caller can rely on it to learn that the delete is
    // done.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].has_value(), c.has_record);
    if (c.has_record) {
      EXPECT_EQ(results[0]->id, 5);
    }
    EXPECT_EQ(server.requests().back().method, "DELETE");
  }
}

TEST_F(RestClientApiTest, GetArrayReadsAJsonArray) {
  next = {200, R"([{"id": 1}, {"id": 2}])"};
  std::vector<UserProxy> users;
  // The array call has its own callback type and takes a JSON list as the top level, which the
  // single-record GET reports as unreadable.
  api.GetArray<UserProxy, ErrorProxy>(api_test::Options(server.url() + "/users"),
                                      [&](std::vector<UserProxy> u) { users = u; }, {});
  ASSERT_TRUE(net_test::PumpAll(client));
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[1].id, 2);
}

TEST_F(RestClientApiTest, SendsTheMethodTheBodyAndTheDefaultHeaders) {
  // Set on the class and not on the client instance, yet the fixture's client sends it with both
  // requests below.
  engine::HttpClient::set_default_header("Authorization", "tok");
  next = {200, R"({"id": 1})"};
  API::RequestOptions options = api_test::Options(server.url() + "/users/1");
  options.body = engine::Json::object().set("name", engine::Json("Ana"));
  // One at a time: two requests in flight may reach the server in either order.
  api.Put<UserProxy, ErrorProxy>(options, {}, {});
  ASSERT_TRUE(net_test::PumpAll(client));
  api.Post<UserProxy, ErrorProxy>(options, {}, {});
  ASSERT_TRUE(net_test::PumpAll(client));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "PUT");
  EXPECT_EQ(requests[1].method, "POST");
  // PUT and POST differ in the method alone; the compact JSON body, its content type and the
  // default header are the same. The header names are looked up in lower case although one was set
  // as "Authorization".
  for (const auto& r : requests) {
    EXPECT_EQ(r.body, R"({"name":"Ana"})");
    EXPECT_EQ(r.header("content-type"), "application/json");
    EXPECT_EQ(r.header("authorization"), "tok");
  }
}

}  // namespace
