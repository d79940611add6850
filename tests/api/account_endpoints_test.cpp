/*
 * Pins down what the login, user and password endpoints hand to their transport and what they give
 * back to their callbacks. The fixture installs a RecordingApi through the factory, and the tests
 * call an endpoint and then read the recorded requests, or set an answer first. The last test uses
 * TestApi instead. The factory keeps static state, so it is reset around each test to stop one
 * setup leaking into the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "api/account/login_api.h"
#include "api/account/password_api.h"
#include "api/account/user_api.h"
#include "api/account/user_data.h"
#include "api/api_factory.h"
#include "api/test_api.h"
#include "engine/net/http_client.h"
#include "tests/api/recording_api.h"

namespace {

using API::APIFactory;
using API::ErrorProxy;

class AccountEndpointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    APIFactory::ResetForTesting();
    auto owned = std::make_unique<api_test::RecordingApi>();
    // Taken before the move: ownership goes to the factory, and owned no longer reaches the object
    // afterwards.
    api = owned.get();
    APIFactory::Initialize("http://base", std::move(owned), true);
  }
  void TearDown() override { APIFactory::ResetForTesting(); }

  // These accessors dereference the factory's pointer unchecked, so they rely on SetUp having run
  // Initialize.
  API::LoginAPI& login() { return *APIFactory::GetApi<API::LoginAPI>(); }
  API::UserAPI& users() { return *APIFactory::GetApi<API::UserAPI>(); }
  API::PasswordAPI& password() { return *APIFactory::GetApi<API::PasswordAPI>(); }

  api_test::RecordingApi* api = nullptr;
};

TEST_F(AccountEndpointsTest, EachOperationSendsItsMethodPathAndBody) {
  // The expected JSON for both UpdateOne rows holds just the two members set here.
  API::UpdateUserPayload update;
  update.name = "Ana";
  update.phone = "11";
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* method;
    const char* uri;
    const char* body;
  } cases[] = {
      {"Login",
       [&] {
         // An empty password is still written to the body as a member, not left out.
         login().Login({"ana@b.co", ""}, {}, {});
       },
       "POST", "http://base/auth/local", R"({"username":"ana@b.co","password":""})"},
      {"GetMe", [&] { users().GetMe({}, {}); }, "GET", "http://base/users/me", ""},
      {"CreateOne",
       [&] {
         users().CreateOne({"A", "1", "a@b.co", "pw", true}, {}, {});
       },
       "POST", "http://base/users",
       R"({"name":"A","phone":"1","email":"a@b.co","password":"pw","hasAcceptedTerms":true})"},
      {"UpdateOne 42", [&] { users().UpdateOne(42, update, {}, {}); }, "PUT",
       "http://base/users/42", R"({"name":"Ana","phone":"11"})"},
      {"UpdateOne -7", [&] { users().UpdateOne(-7, update, {}, {}); }, "PUT",
       "http://base/users/-7", R"({"name":"Ana","phone":"11"})"},
      {"SendCode", [&] { password().SendCode("ana@b.co", {}, {}); }, "POST",
       "http://base/users/password/forgot/email/ana@b.co", ""},
      {"SendCode with / and ?", [&] { password().SendCode("a/b?c#d%@b.co", {}, {}); }, "POST",
       "http://base/users/password/forgot/email/a%2Fb%3Fc%23d%25@b.co", ""},
      {"UpdatePassword", [&] { password().UpdatePassword("123 456", "novasenha", {}, {}); }, "POST",
       "http://base/users/password/reset/123%20456", R"({"newPassword":"novasenha"})"},
  };
  // The SendCode and UpdatePassword rows also fix the escaping of a path segment: a slash becomes
  // %2F, a question mark %3F, a hash %23, a percent sign %25 and a space %20, while @ stays.
  // Unescaped, a/b would split into two segments and the question mark would start a query.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must find its own request at index 0, and the size check must count this call
    // alone.
    api->sent.clear();
    c.call();
    ASSERT_EQ(api->sent.size(), 1u);
    const auto& sent = api->sent[0];
    EXPECT_EQ(sent.method, c.method);
    EXPECT_EQ(sent.options.uri, c.uri);
    // Compared as text, so the order of the JSON members and the lack of spaces matter as well as
    // the values.
    EXPECT_EQ(sent.body(), c.body);
    // An empty string in the table means that no body is set at all, which differs from a body
    // that is set but empty.
    EXPECT_EQ(sent.options.body.has_value(), std::string(c.body) != "");
    EXPECT_EQ(sent.options.retries, 1);
    EXPECT_EQ(sent.options.timeoutSeconds, 15);
    // The true given to Initialize in SetUp has to reach the options of each request.
    EXPECT_TRUE(sent.options.enableDebug);
  }
}

TEST_F(AccountEndpointsTest, TheResetCodeAndTheAddressStayOutOfDebugLines) {
  password().UpdatePassword("987654", "pw", {}, {});
  password().SendCode("ana@b.co", {}, {});
  ASSERT_EQ(api->sent.size(), 2u);
  // The checks come in pairs: the private value must be gone, yet the fixed part of the path must
  // remain so that a log line still tells which operation ran. An empty logUri would pass the
  // first check and fail the second.
  EXPECT_EQ(api->sent[0].options.logUri.find("987654"), std::string::npos);
  EXPECT_NE(api->sent[0].options.logUri.find("/users/password/reset/"), std::string::npos);
  EXPECT_EQ(api->sent[1].options.logUri.find("ana"), std::string::npos);
  EXPECT_NE(api->sent[1].options.logUri.find("/users/password/forgot/email/"), std::string::npos);
}

// Refused on this side, but answered like the server would (a bad address, no such code) and,
// like any answer, only after the call has returned: on the next poll of the HTTP client.
TEST_F(AccountEndpointsTest, SegmentsThatWouldChangeThePathAreRefusedUnsent) {
  // Percent-escaping cannot protect these: an empty segment has nothing to escape, and dots are
  // unreserved characters. Under normal URL resolution, a path ending in reset/.. would lose its
  // reset segment.
  for (const char* segment : {"", ".", ".."}) {
    SCOPED_TRACE(segment);
    std::vector<ErrorProxy> errors;
    int successes = 0;
    password().SendCode(
        segment, [&](API::SendEmailProxy) { ++successes; },
        [&](ErrorProxy e) { errors.push_back(e); });
    password().UpdatePassword(
        segment, "pw", [&](ErrorProxy) { ++successes; },
        [&](ErrorProxy e) { errors.push_back(e); });
    password().SendCode(segment, {}, {});  // no error callback: dropped silently
    EXPECT_TRUE(errors.empty()) << "not inside the call";
    engine::HttpClient::shared().poll();
    EXPECT_EQ(successes, 0);
    // Two, not three, because the third call passed no callback. The order follows the calls:
    // SendCode reports BadRequest, then UpdatePassword reports NotFound.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].statusCode, API::StatusCode::BadRequest);
    EXPECT_EQ(errors[1].statusCode, API::StatusCode::NotFound);
    for (const auto& e : errors) EXPECT_FALSE(e.message.empty());
  }
  // Checked after the loop, so it covers all nine calls: three for each of the three segments.
  EXPECT_TRUE(api->sent.empty());
}

TEST_F(AccountEndpointsTest, CallbacksReceiveExactlyWhatTheTransportDelivers) {
  api->answer = R"({"id": 9, "name": "Bia", "email": "b@c.co", "phone": "2"})";
  // Optional, so that a callback that never ran can be told from one that received an empty user.
  std::optional<API::UserData> stored;
  users().GetMe([&](API::UserProxy u) { stored = API::UserData(u); }, {});
  // No poll comes before this check, so the answer has to arrive inside the GetMe call.
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, (API::UserData(API::UserProxy{9, "Bia", "b@c.co", "2"})));
}

TEST(AccountEndpointsOffline, EveryOperationSucceedsAtOnceWithAnEmptyResult) {
  APIFactory::ResetForTesting();
  APIFactory::Initialize("", std::make_unique<API::TestApi>(), false);
  // A success callback adds 1 only when its result is empty, so the expected 6 stands for six
  // operations that each answered with a default value. A missing callback or a filled result
  // would lower the sum.
  int successes = 0, errors = 0;
  auto fail = [&](ErrorProxy) { ++errors; };
  APIFactory::GetApi<API::LoginAPI>()->Login(
      {}, [&](API::TokenProxy t) { successes += t.token.empty(); }, fail);
  auto* users = APIFactory::GetApi<API::UserAPI>();
  users->GetMe([&](API::UserProxy u) { successes += u.id == 0; }, fail);
  users->CreateOne(
      {}, [&](API::UserProxy u) { successes += u.id == 0; }, fail);
  users->UpdateOne(
      1, {}, [&](API::UserProxy u) { successes += u.id == 0; }, fail);
  auto* password = APIFactory::GetApi<API::PasswordAPI>();
  password->SendCode(
      "a@b.co", [&](API::SendEmailProxy s) { successes += !s.isEmailSent; }, fail);
  // The success callback of this operation also takes an ErrorProxy; StatusCode::None is what
  // marks it as no error.
  password->UpdatePassword(
      "1", "p", [&](ErrorProxy e) { successes += e.statusCode == API::StatusCode::None; }, fail);
  EXPECT_EQ(successes, 6);
  EXPECT_EQ(errors, 0);
  APIFactory::ResetForTesting();
}

}  // namespace
