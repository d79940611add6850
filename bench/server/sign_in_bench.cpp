// Sign-ins per second on the reference server at its production hash cost, against bare
// argon2id verifications of the same cost in the same run, and the share of the sign-in time
// that went into hashing.
#include <curl/curl.h>
#include <sodium.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "backend/account_server.h"
#include "bench/support/bench_line.h"
#include "bench/support/bench_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// curl treats any return value other than the byte count it passed as a write error and aborts the
// transfer, so the full size is reported back.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Returns the HTTP status, or 0 when the transfer itself failed, so comparing with 200 catches
// both kinds of failure. curl keeps only pointers to `body` and `out`, which is why both are set
// again on each call.
long PostJson(CURL* curl, const std::string& url, const std::string& body) {
  std::string out;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

}  // namespace

int main() {
  // Needed before the direct crypto_pwhash calls below; a result of 1 means already initialised,
  // so only a negative one is an error.
  if (sodium_init() < 0) return 1;
  const auto data = std::filesystem::temp_directory_path() / "bench-sign-in";
  auto server = bench::StartServer(data, backend::PasswordHasher::Interactive());
  if (!server) return 1;
  CURL* curl = curl_easy_init();
  PostJson(curl, server->url() + "/users", bench::kRegisterBody);

  const int count = 20;
  const std::string login = server->url() + "/auth/local";
  const std::string body = bench::kSignInBody;
  PostJson(curl, login, body);  // warm-up
  // Read after the registration and the warm-up, so the difference taken after the loop leaves
  // their hashing out.
  const auto hashing_before = server->service().hasher().TimeSpent();
  auto start = Clock::now();
  int failures = 0;
  for (int i = 0; i < count; ++i)
    if (PostJson(curl, login, body) != 200) ++failures;
  // The sign-ins run one after another on one handle, so this is the sum of their latencies and
  // not a figure under parallel load.
  const double wall_s = std::chrono::duration<double>(Clock::now() - start).count();
  const double hashing_s =
      std::chrono::duration<double>(server->service().hasher().TimeSpent() - hashing_before)
          .count();

  // Hashed outside the timed loop, which then measures verification alone; 8 is the password's
  // length without the terminating null.
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, "segredo1", 8, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return 1;
  start = Clock::now();
  for (int i = 0; i < count; ++i)
    if (crypto_pwhash_str_verify(hash, "segredo1", 8) != 0) ++failures;
  const double bare_s = std::chrono::duration<double>(Clock::now() - start).count();

  curl_easy_cleanup(curl);
  server->Stop();
  std::filesystem::remove_all(data);
  if (failures > 0) std::fprintf(stderr, "%d sign-ins failed\n", failures);

  // Both loops run `count` times: 20 sign-ins in 2.0 s make 10 per second, and 20 verifications in
  // 1.8 s make 11.1, a ratio of 0.90.
  const double rate = count / wall_s;
  const double bare_rate = count / bare_s;
  bench::print_line("sign_ins_per_second", rate, bare_rate, "sign-ins/s",
                    bench::Target::ratio(">=", 0.8), 1, 2, "verifies/s");
  // Hashing per sign-in against the whole sign-in: the share of its time spent hashing.
  bench::print_line("sign_in_hashing_time", hashing_s * 1000.0 / count, wall_s * 1000.0 / count,
                    "ms", bench::Target::ratio(">=", 0.8), 1);
  // Only failed calls change the exit code; a missed target shows in the printed line alone.
  return failures == 0 ? 0 : 1;
}
