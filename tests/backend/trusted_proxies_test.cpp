#include "backend/trusted_proxies.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/account_server.h"
#include "backend/request_fields.h"
#include "backend/server_options.h"
#include "engine/log/log_capture.h"
#include "tests/backend/loopback_client.h"
#include "tests/backend/temp_folder.h"

// Behind a load balancer: which address the limits count for a request, by its peer and its
// X-Forwarded-For.
namespace {

using backend::TrustedProxies;
using backend_test::LoopbackClient;

TrustedProxies Proxies(const std::vector<std::string>& texts) {
  std::vector<TrustedProxies::Network> networks;
  for (const auto& text : texts) networks.push_back(*TrustedProxies::ParseNetwork(text));
  return TrustedProxies(std::move(networks));
}

TEST(TrustedProxies, TheClientIsTheRightmostEntryThatIsNotATrustedProxy) {
  const TrustedProxies proxies = Proxies({"10.0.0.0/8", "192.0.2.7", "2001:db8:ff::/48"});
  struct Case {
    const char* peer;
    const char* forwarded;
    const char* client;
    bool malformed = false;
  } cases[] = {
      {"198.51.100.1", "203.0.113.5", "198.51.100.1"},  // an untrusted peer: header ignored
      {"192.0.2.8", "203.0.113.5", "192.0.2.8"},        // next to a trusted host, not it
      {"10.0.0.1", "", "10.0.0.1"},                     // a trusted peer sent none
      {"10.0.0.1", "203.0.113.5", "203.0.113.5"},
      {"192.0.2.7", "203.0.113.5", "203.0.113.5"},
      {"::ffff:10.0.0.1", "203.0.113.5", "203.0.113.5"},  // IPv4 peer on an IPv6 socket
      {"2001:db8:ff:1::1", "203.0.113.5", "203.0.113.5"},
      {"2001:db8:fe::1", "203.0.113.5", "2001:db8:fe::1"},
      // Chains: proxies append, so the client's own entries are on the left.
      {"10.0.0.1", "203.0.113.5, 10.0.0.2", "203.0.113.5"},
      {"10.0.0.1", "203.0.113.5,10.0.0.2 , 192.0.2.7", "203.0.113.5"},
      {"10.0.0.1", "6.6.6.6, 203.0.113.5", "203.0.113.5"},
      {"10.0.0.1", "10.9.9.9, 203.0.113.5", "203.0.113.5"},
      {"10.0.0.1", "<script>, unknown, 203.0.113.5", "203.0.113.5"},
      {"10.0.0.1", "10.0.0.3, 10.0.0.2", "10.0.0.3"},   // only proxies: the first of them
      {"10.0.0.1", " , 203.0.113.5 ,", "203.0.113.5"},  // empty list elements
      {"10.0.0.1", " , ", "10.0.0.1"},
      // Written forms of one address.
      {"10.0.0.1", "203.0.113.5:41234", "203.0.113.5"},
      {"10.0.0.1", "::ffff:203.0.113.5", "203.0.113.5"},
      {"10.0.0.1", "2001:db8:1:2::abcd", "2001:db8:1:2::abcd"},
      {"10.0.0.1", "[2001:DB8:1:2::ABCD]:443", "2001:db8:1:2::abcd"},
      {"10.0.0.1", "[2001:db8:1:2::abcd]", "2001:db8:1:2::abcd"},
      // Where the client belongs there is no address: the peer counts.
      {"10.0.0.1", "nonsense", "10.0.0.1", true},
      {"10.0.0.1", "203.0.113.5, unknown", "10.0.0.1", true},
      {"10.0.0.1", "203.0.113.5:http", "10.0.0.1", true},
      {"10.0.0.1", "[203.0.113.5]", "10.0.0.1", true},
      {"10.0.0.1", "2001:db8::1:443x", "10.0.0.1", true},
      {"10.0.0.1", "fe80::1%eth0", "10.0.0.1", true},
      {"10.0.0.1", "203.0.113.5 10.0.0.2", "10.0.0.1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.peer) + " | " + c.forwarded);
    std::string malformed = "left over";
    EXPECT_EQ(proxies.ClientOf(c.peer, c.forwarded, &malformed), c.client);
    EXPECT_EQ(!malformed.empty(), c.malformed) << malformed;
  }
  EXPECT_EQ(TrustedProxies().ClientOf("10.0.0.1", "203.0.113.5"), "10.0.0.1") << "none trusted";
  // IPv6 clients named by a proxy are still counted by their /64.
  using backend::RequestFields;
  EXPECT_EQ(RequestFields::ClientKey(proxies.ClientOf("10.0.0.1", "2001:db8:1:2::a")),
            RequestFields::ClientKey(proxies.ClientOf("10.0.0.1", "[2001:db8:1:2:ffff::b]:80")));
  EXPECT_NE(RequestFields::ClientKey(proxies.ClientOf("10.0.0.1", "2001:db8:1:2::a")),
            RequestFields::ClientKey(proxies.ClientOf("10.0.0.1", "2001:db8:1:3::a")));
}

TEST(TrustedProxies, NetworksAreReadStrictly) {
  struct Case {
    const char* text;
    const char* reads;  // as Describe writes it; nullptr: refused
  } cases[] = {
      {"10.0.0.0/8", "10.0.0.0/8"},
      {"192.0.2.7", "192.0.2.7/32"},
      {" 172.16.0.0/12 ", "172.16.0.0/12"},
      {"0.0.0.0/0", "0.0.0.0/0"},
      {"2001:db8::/32", "2001:db8::/32"},
      {"::1", "::1/128"},
      {"::ffff:10.1.2.3", "10.1.2.3/32"},
      {"10.0.0.1/8", nullptr},  // bits past the prefix: 10.0.0.0/8 or 10.0.0.1/32?
      {"2001:db8::1/32", nullptr},
      {"10.0.0.0/33", nullptr},
      {"2001:db8::/129", nullptr},
      {"10.0.0.0/", nullptr},
      {"10.0.0.0/-1", nullptr},
      {"10.0.0.0/8x", nullptr},
      {"10.0.0", nullptr},
      {"lb.example.com", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    auto network = TrustedProxies::ParseNetwork(c.text, &why);
    ASSERT_EQ(network.has_value(), c.reads != nullptr) << why;
    if (network) {
      EXPECT_EQ(TrustedProxies({*network}).Describe(), c.reads);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(TrustedProxies, ComeFromTheCommandLineOrTheEnvironment) {
  ::unsetenv("ACCOUNT_SERVER_TRUSTED_PROXIES");
  auto parsed = backend::ServerOptions::Parse(
      {"--trusted-proxy", "10.0.0.0/8", "--port", "0", "--trusted-proxy", "192.0.2.7,::1"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.text;
  EXPECT_EQ(parsed.options->trusted_proxies,
            (std::vector<std::string>{"10.0.0.0/8", "192.0.2.7", "::1"}));
  EXPECT_TRUE(backend::ServerOptions::Parse({}).options->trusted_proxies.empty());

  ::setenv("ACCOUNT_SERVER_TRUSTED_PROXIES", "10.1.0.0/16,2001:db8::/32", 1);
  parsed = backend::ServerOptions::Parse({});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.text;
  EXPECT_EQ(parsed.options->trusted_proxies,
            (std::vector<std::string>{"10.1.0.0/16", "2001:db8::/32"}));
  parsed = backend::ServerOptions::Parse({"--trusted-proxy", "192.0.2.7"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.text;
  EXPECT_EQ(parsed.options->trusted_proxies, (std::vector<std::string>{"192.0.2.7"}))
      << "the command line wins";
  ::setenv("ACCOUNT_SERVER_TRUSTED_PROXIES", "10.0.0.1/8", 1);
  parsed = backend::ServerOptions::Parse({});
  EXPECT_FALSE(parsed.options.has_value());
  EXPECT_EQ(parsed.exit_status, 2);
  ::unsetenv("ACCOUNT_SERVER_TRUSTED_PROXIES");

  for (const char* bad : {"10.0.0.1/8", "lb.example.com", "10.0.0.0/8,nonsense", ""}) {
    SCOPED_TRACE(bad);
    parsed = backend::ServerOptions::Parse({"--trusted-proxy", bad});
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.exit_status, 2);
  }
  parsed = backend::ServerOptions::Parse({"--trusted-proxy", "10.0.0.1/8"});
  EXPECT_NE(parsed.text.find("10.0.0.0/8"), std::string::npos) << parsed.text;
}

// A server that trusts 127.0.0.2 as its load balancer; 127.0.0.3 is a client reaching it
// directly. Its clock stands still, so no wait runs out during the test.
class BehindALoadBalancer : public ::testing::Test {
 protected:
  void SetUp() override {
    backend::AccountServer::Options options;
    options.data_dir = data_;
    options.cost = backend::PasswordHasher::Minimal();
    options.log_requests = false;
    options.workers = 4;
    options.connections_per_address = 2;
    options.trusted_proxies = {"127.0.0.2"};
    options.clock = [] {
      return std::chrono::system_clock::time_point(std::chrono::milliseconds(1'800'000'000'000));
    };
    std::string error;
    server_ = backend::AccountServer::Create(std::move(options), &error);
    ASSERT_NE(server_, nullptr) << error;
    server_->Start();
    auto created =
        LoopbackClient("127.0.0.3", server_->port())
            .Send("POST", "/users",
                  R"({"name":"Ana","phone":"1","email":"ana@example.com","password":"segredo1",)"
                  R"("hasAcceptedTerms":true})");
    ASSERT_TRUE(created.has_value());
    ASSERT_EQ(created->status, 201);
  }
  void TearDown() override {
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }
  // A sign-in from `peer` that says it is for `forwarded` (no header when empty).
  int SignIn(const char* peer, const std::string& forwarded, const char* password) const {
    LoopbackClient::Headers headers;
    if (!forwarded.empty()) headers.push_back({"X-Forwarded-For", forwarded});
    auto r =
        LoopbackClient(peer, server_->port())
            .Send("POST", "/auth/local",
                  std::string(R"({"username":"ana@example.com","password":")") + password + R"("})",
                  headers);
    return r ? r->status : 0;
  }
  int Reset(const char* peer, const std::string& forwarded) const {
    auto r = LoopbackClient(peer, server_->port())
                 .Send("POST", "/users/password/reset/0000-0000-0000",
                       R"({"newPassword":"nova-senha"})", {{"X-Forwarded-For", forwarded}});
    return r ? r->status : 0;
  }

  std::filesystem::path data_ = backend_test::TempFolder("account-proxies-");
  std::unique_ptr<backend::AccountServer> server_;
};

TEST_F(BehindALoadBalancer, TheLimitsCountTheClientTheProxyNames) {
  constexpr const char* kProxy = "127.0.0.2";
  // Five failures of one player behind the balancer hold that player, not the next one.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SignIn(kProxy, "203.0.113.5", "errada"), 401);
  EXPECT_EQ(SignIn(kProxy, "203.0.113.5", "segredo1"), 429);
  EXPECT_EQ(SignIn(kProxy, "203.0.113.6", "segredo1"), 200);
  EXPECT_EQ(SignIn(kProxy, "", "segredo1"), 200) << "the balancer itself is not held";
  // A held player cannot get out by writing another address to the left of their own.
  EXPECT_EQ(SignIn(kProxy, "198.51.100.9, 203.0.113.5", "segredo1"), 429);
  // IPv6 players are counted by their /64, as when they connect directly.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SignIn(kProxy, "2001:db8:1:2::a", "errada"), 401);
  EXPECT_EQ(SignIn(kProxy, "[2001:db8:1:2::b]:5000", "segredo1"), 429);
  EXPECT_EQ(SignIn(kProxy, "2001:db8:1:3::a", "segredo1"), 200);
  // A client reaching the server directly cannot name someone else.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SignIn("127.0.0.3", "203.0.113.7", "errada"), 401);
  EXPECT_EQ(SignIn("127.0.0.3", "203.0.113.8", "segredo1"), 429);
  EXPECT_EQ(SignIn(kProxy, "203.0.113.7", "segredo1"), 200) << "its header counted nothing";

  // Reset tries too: ten per player.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Reset(kProxy, "203.0.113.20"), 404);
  EXPECT_EQ(Reset(kProxy, "203.0.113.20"), 429);
  EXPECT_EQ(Reset(kProxy, "203.0.113.21"), 404);
}

TEST_F(BehindALoadBalancer, ANonsenseHeaderCountsTheProxyWithOneEscapedWarning) {
  engine::log::LogCapture capture;
  const std::string junk = "not-an-address\x1b[2J" + std::string(300, 'x');
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SignIn("127.0.0.2", junk, "errada"), 401);
  EXPECT_EQ(SignIn("127.0.0.2", "", "segredo1"), 429) << "counted on the proxy's address";
  EXPECT_EQ(capture.count("X-Forwarded-For from the trusted proxy 127.0.0.2"), 1)
      << "one warning, not one a request";
  for (const auto& line : capture.lines()) {
    EXPECT_EQ(line.text.find('\x1b'), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(std::string(50, 'x')), std::string::npos) << "a piece only";
    EXPECT_EQ(line.text.find("segredo1"), std::string::npos);
  }
}

// The per-address cap sees only the TCP peer: it would hold every player behind the balancer
// at once, so the balancer's connections are not capped; everyone else's still are.
TEST_F(BehindALoadBalancer, TheProxysConnectionsAreNotCapped) {
  auto open = [&](const char* from) {
    const int fd = LoopbackClient(from, server_->port()).Connect();
    EXPECT_GE(fd, 0);
    return fd;
  };
  std::vector<int> held;
  for (int i = 0; i < 2; ++i) held.push_back(open("127.0.0.2"));
  for (int i = 0; i < 2; ++i) held.push_back(open("127.0.0.3"));
  auto proxied = LoopbackClient("127.0.0.2", server_->port()).Send("GET", "/users/me");
  auto direct = LoopbackClient("127.0.0.3", server_->port()).Send("GET", "/users/me");
  ASSERT_TRUE(proxied.has_value());
  ASSERT_TRUE(direct.has_value());
  EXPECT_EQ(proxied->status, 401) << "served: a third connection from the balancer";
  EXPECT_EQ(direct->status, 503) << "a third connection from one client";
  for (int fd : held) ::close(fd);
}

}  // namespace
