/*
 * Runs the account server inside the test process and drives it through the game's own endpoint
 * classes. SetUp picks a data folder and StartServer opens the server on it, then builds the API
 * registry on `client_`. The endpoint helpers go through Await, which pumps that client until a
 * callback has run. The server's clock is computed from two atomics that the test changes, and the
 * mail helpers read recovery messages from the outbox folder on disk.
 */
#include "tests/backend/server_fixture.h"

#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "api/api_factory.h"
#include "api/rest_client_api.h"
#include "tests/engine/net/support/pump.h"

namespace backend_test {

void ServerFixture::SetUp() {
  std::random_device random;
  data_dir_ = std::filesystem::temp_directory_path() /
              ("account-server-test-" + std::to_string(random()) + std::to_string(random()));
  StartServer();
}

void ServerFixture::StartServer() {
  backend::AccountServer::Options options;
  options.port = 0;
  options.data_dir = data_dir_;
  options.cost = backend::PasswordHasher::Minimal();
  options.log_requests = false;
  // The server calls this while the test thread may be in Advance or Freeze, hence the atomics. It
  // captures `this`, so the server must not outlive the fixture.
  options.clock = [this] {
    const auto base =
        frozen_ms_
            ? std::chrono::system_clock::time_point(std::chrono::milliseconds(frozen_ms_.load()))
            : std::chrono::system_clock::now();
    // The offset applies to either base: frozen at 1,000,000 ms, Advance by 5,000 makes the server
    // read 1,005,000.
    return base + std::chrono::milliseconds(offset_ms_.load());
  };
  std::string error;
  server_ = backend::AccountServer::Create(std::move(options), &error);
  // A fatal assertion leaves only this function, with `server_` null and the registry not yet
  // touched.
  ASSERT_NE(server_, nullptr) << error;
  server_->Start();
  API::APIFactory::ResetForTesting();
  API::APIFactory::Initialize(server_->url(), std::make_unique<API::RestClientAPI>(*client_),
                              false);
}

void ServerFixture::Freeze() {
  // Any offset already advanced still counts, so freezing does not move the server's clock back.
  frozen_ms_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
}

void ServerFixture::TearDown() {
  API::APIFactory::ResetForTesting();
  // Default headers are shared by the whole process; a token set by UseToken would otherwise reach
  // the next test.
  engine::HttpClient::clear_default_headers();
  // The client goes first: its idle connections would otherwise hold the server's stop.
  client_.reset();
  server_.reset();
  std::error_code ec;
  std::filesystem::remove_all(data_dir_, ec);
}

void ServerFixture::Pump(const std::function<bool()>& done) {
  // A timeout is a non-fatal failure: the helper carries on and Await returns nothing.
  EXPECT_TRUE(net_test::PumpUntil(*client_, done)) << "no answer from the server";
}

std::optional<API::UserProxy> ServerFixture::Register(const std::string& email,
                                                      const std::string& password,
                                                      API::ErrorProxy* error) {
  return Await<API::UserProxy>(error, [&](auto done, auto failed) {
    users().CreateOne({"Jogador", "11 99999-0000", email, password, true}, done, failed);
  });
}

// Only returns the token; later requests carry it once it is passed to UseToken.
std::optional<std::string> ServerFixture::SignIn(const std::string& email,
                                                 const std::string& password,
                                                 API::ErrorProxy* error) {
  auto token = Await<API::TokenProxy>(error, [&](auto done, auto failed) {
    login().Login({email, password}, done, failed);
  });
  if (!token) return std::nullopt;
  return token->token;
}

std::optional<API::UserProxy> ServerFixture::Me(API::ErrorProxy* error) {
  return Await<API::UserProxy>(error, [&](auto done, auto failed) { users().GetMe(done, failed); });
}

std::optional<API::SendEmailProxy> ServerFixture::SendCode(const std::string& email,
                                                           API::ErrorProxy* error) {
  return Await<API::SendEmailProxy>(
      error, [&](auto done, auto failed) { password().SendCode(email, done, failed); });
}

bool ServerFixture::Reset(const std::string& code, const std::string& new_password,
                          API::ErrorProxy* error) {
  // The reset's success record has the error record's shape; only that it came matters here.
  return Await<API::ErrorProxy>(error,
                                [&](auto done, auto failed) {
                                  password().UpdatePassword(code, new_password, done, failed);
                                })
      .has_value();
}

void ServerFixture::UseToken(const std::string& token) {
  engine::HttpClient::set_default_header("Authorization", token);
}

std::optional<std::string> ServerFixture::CodeFromOutbox(const std::string& email) const {
  server_->service().WaitForMail();
  std::optional<std::string> code;
  std::filesystem::path newest;
  std::error_code ec;
  // With the error code, a folder that can't be opened gives an empty loop and so no code.
  for (const auto& entry : std::filesystem::directory_iterator(server_->outbox(), ec)) {
    if (entry.path().extension() != ".eml") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    if (content.find("To: " + email + "\n") == std::string::npos) continue;
    std::smatch match;
    static const std::regex digits("Código: ([0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{4})");
    if (!std::regex_search(content, match, digits)) continue;
    // Directory order is unspecified, so the greatest file name wins; this relies on names sorting
    // by age.
    if (newest.empty() || entry.path().filename() > newest.filename()) {
      newest = entry.path();
      code = match[1].str();
    }
  }
  return code;
}

int ServerFixture::OutboxCount() const {
  server_->service().WaitForMail();
  int count = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(server_->outbox(), ec))
    count += entry.path().extension() == ".eml";
  return count;
}

}  // namespace backend_test
