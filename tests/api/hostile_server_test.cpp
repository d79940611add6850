/*
 * Drives RestClientAPI over a real HttpClient against a test server that misbehaves in one chosen
 * way per case, then holds all cases to the same checks.
 */
#include <gtest/gtest.h>

#include "api/account/user_proxy.h"
#include "api/rest_client_api.h"
#include "engine/net/http_client.h"
#include "tests/api/api_test_support.h"
#include "tests/engine/net/support/hostile_server.h"
#include "tests/engine/net/support/pump.h"

namespace {

using API::ErrorProxy;
using API::UserProxy;
using Mode = net_test::HostileServer::Mode;

// Whatever a broken or hostile server does, the caller gets exactly one fallback error, and
// the client never holds more than its body cap.
TEST(HostileServer, EveryMisbehaviourEndsInOneFallbackError) {
  struct Case {
    const char* name;
    Mode mode;
  } cases[] = {
      {"invalid JSON", Mode::InvalidJson},
      {"wrong member types", Mode::WrongMemberTypes},
      {"100 MB body without a length", Mode::HugeBody},
      {"100 MB body with its length", Mode::HugeDeclaredBody},
      {"100,000 nested arrays", Mode::DeepNesting},
      {"HTML 500 page", Mode::HtmlErrorPage},
      {"slower than the timeout", Mode::NeverAnswers},
      {"connection reset mid-body", Mode::ResetMidBody},
      {"redirect loop", Mode::RedirectLoop},
      {"redirect to a file URL", Mode::RedirectToFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Server and client are new for each case, so the statistics read below belong to this case
    // alone.
    net_test::HostileServer server(c.mode);
    engine::HttpClient client;
    API::RestClientAPI api(client);
    api_test::Outcome out;
    api.Get<UserProxy, ErrorProxy>(
        api_test::Options(server.url(), 1), [&](UserProxy u) { out.results.push_back(u); },
        [&](ErrorProxy e) { out.errors.push_back(e); });
    ASSERT_TRUE(net_test::PumpAll(client));
    EXPECT_TRUE(out.results.empty());
    ASSERT_EQ(out.errors.size(), 1u);
    // Even the HTML 500 page ends as Unknown, not as a server status.
    EXPECT_EQ(out.errors[0].statusCode, API::StatusCode::Unknown);
    EXPECT_FALSE(out.errors[0].message.empty());
    // Matters most for the two 100 MB bodies, with and without a declared length.
    EXPECT_LE(client.stats().peak_body_bytes, client.limits().max_body_bytes);
    // The first attempt plus the single retry set by Options.
    EXPECT_LE(client.stats().attempts, 2);
  }
}

}  // namespace
