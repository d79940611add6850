// Whether the time of a password-recovery answer tells a known address from an unknown one:
// requests for the registered player's address alternate with requests for addresses nobody
// has, and a reader who knew both medians guesses each answer's kind by the nearer one.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/account_server.h"
#include "bench/support/bench_line.h"
#include "bench/support/bench_server.h"

namespace {

using Clock = std::chrono::steady_clock;

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// The answer's time in milliseconds, or a negative value when it was not a 200.
double TimedPost(CURL* curl, const std::string& url, const std::string& body) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  const auto start = Clock::now();
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return status == 200 ? ms : -1.0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main() {
  const auto data = std::filesystem::temp_directory_path() / "bench-recovery-timing";
  auto server = bench::StartServer(data, backend::PasswordHasher::Minimal());
  if (!server) return 1;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, (server->url() + "/users").c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, bench::kRegisterBody);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_perform(curl);

  const std::string forgot = server->url() + "/users/password/forgot/email/";
  const int pairs = 100;
  std::vector<double> known, unknown;
  int failures = 0;
  for (int i = 0; i < pairs; ++i) {
    const double k = TimedPost(curl, forgot + "bench@example.com", "{}");
    const double u = TimedPost(curl, forgot + "ninguem" + std::to_string(i) + "@example.com", "{}");
    if (k < 0 || u < 0) {
      ++failures;
      continue;
    }
    known.push_back(k);
    unknown.push_back(u);
  }
  curl_easy_cleanup(curl);
  server->Stop();
  std::filesystem::remove_all(data);
  if (failures > 0) std::fprintf(stderr, "%d recovery requests were not answered 200\n", failures);

  const double mk = Median(known), mu = Median(unknown);
  // Each answer judged by the nearer median; a coin gets half of them right.
  int right = 0;
  for (double k : known) right += std::abs(k - mk) < std::abs(k - mu) ? 1 : 0;
  for (double u : unknown) right += std::abs(u - mu) < std::abs(u - mk) ? 1 : 0;
  const double told = known.empty() ? 0.0 : right / (2.0 * known.size());
  bench::print_line("recovery_answer_known_address", mk, mu, "ms",
                    bench::Target::ratio("<=", 1.05));
  bench::print_line("recovery_addresses_told_apart", told, 0.5, "share",
                    bench::Target::ratio("<=", 1.2));
  return failures == 0 ? 0 : 1;
}
