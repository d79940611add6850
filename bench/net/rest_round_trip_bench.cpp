// One GET round trip through RestClientAPI to the local account server, against the same
// request made with curl's own curl_easy_perform on a reused handle, in the same run.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "api/account/user_proxy.h"
#include "api/error_proxy.h"
#include "api/rest_client_api.h"
#include "backend/account_server.h"
#include "bench/support/bench_line.h"
#include "bench/support/bench_server.h"
#include "engine/net/http_client.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reporting the full size as consumed keeps the transfer going, since curl aborts with a write
// error on any other count. Setting no callback would make curl print each body to stdout.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// The reset clears the options of the previous call but keeps the handle's open connections. The
// result of the transfer is not looked at, so a failed request returns whatever had arrived,
// possibly nothing.
std::string Post(CURL* curl, const std::string& url, const std::string& body) {
  std::string out;
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // curl keeps this pointer without copying the text, so body has to outlive the perform call
  // below. Setting it also turns the request into a POST.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  // The unary plus turns the lambda into a plain function pointer, which the variadic
  // curl_easy_setopt needs.
  curl_easy_setopt(
      curl, CURLOPT_WRITEFUNCTION,
      +[](char* data, std::size_t size, std::size_t count, void* user) {
        static_cast<std::string*>(user)->append(data, size * count);
        return size * count;
      });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
  curl_easy_perform(curl);
  return out;
}

// Takes a copy, so the caller's order is kept. The list must not be empty; seven values give index
// 3, the fourth smallest.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const auto data = std::filesystem::temp_directory_path() / "bench-rest-round-trip";
  // The cheapest hash: sign-in is not what is measured here.
  auto server = bench::StartServer(data, backend::PasswordHasher::Minimal());
  if (!server) return 1;
  const std::string base = server->url();

  CURL* curl = curl_easy_init();
  Post(curl, base + "/users", bench::kRegisterBody);
  const std::string login = Post(curl, base + "/auth/local", bench::kSignInBody);
  // Ten characters come before the token and two after it, so a reply of 20 characters yields the
  // 8 starting at index 10.
  const std::string token = login.substr(10, login.size() - 12);  // {"token":"..."}
  const std::string url = base + "/users/me";

  engine::HttpClient client;
  engine::HttpClient::set_default_header("Authorization", token);
  API::RestClientAPI api(client);
  API::RequestOptions request;
  request.uri = url;
  request.retries = 1;
  request.timeoutSeconds = 15;

  // Drops the POST body and the write target, which pointed at a local of Post that no longer
  // exists, while the connection stays open for reuse.
  curl_easy_reset(curl);
  const std::string header = "Authorization: " + token;
  // curl stores the list's pointer, not a copy, so it is freed only after the last perform.
  curl_slist* headers = curl_slist_append(nullptr, header.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);

  const int rounds = 7;
  const int per_round = 400;
  std::vector<double> ours, theirs;
  int failures = 0;
  for (int round = 0; round <= rounds; ++round) {
    auto start = Clock::now();
    for (int i = 0; i < per_round; ++i) {
      // The callbacks hold this by reference, so the loop must not move on before one of them has
      // run. It also keeps one request in flight at a time, like the blocking curl call.
      bool done = false;
      api.Get<API::UserProxy, API::ErrorProxy>(
          request, [&](API::UserProxy) { done = true; },
          [&](API::ErrorProxy) {
            done = true;
            ++failures;
          });
      while (!done) client.poll_wait(100);
    }
    const double ours_us =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count() / per_round;
    start = Clock::now();
    for (int i = 0; i < per_round; ++i)
      if (curl_easy_perform(curl) != CURLE_OK) ++failures;
    const double theirs_us =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count() / per_round;
    // Failures in the warm-up still count towards the exit code; only its times are dropped,
    // leaving seven of the eight rounds.
    if (round == 0) continue;  // warm-up: connections, caches
    ours.push_back(ours_us);
    theirs.push_back(theirs_us);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  server->Stop();
  if (failures > 0) std::fprintf(stderr, "%d requests failed\n", failures);

  const double a = Median(ours);
  const double b = Median(theirs);
  bench::print_line("rest_get_round_trip", a, b, "us", bench::Target::ratio("<=", 1.2), 1);
  std::filesystem::remove_all(data);
  return failures == 0 ? 0 : 1;
}
