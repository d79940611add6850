#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/http_request.h"
#include "engine/net/http_response.h"

namespace engine {

// Asynchronous HTTP on the main thread: `send` returns at once, the game loop calls `poll` once
// per frame, and completions run from inside `poll`, never from `send`. No thread is started.
//
// Limits that a broken or hostile server cannot get past: the body cap is enforced while the
// body arrives, redirects are bounded, only http and https are spoken (also when redirected),
// and every attempt has a time limit. Debug lines carry method, URL and status only: never a
// body and never a header value.
class HttpClient {
 public:
  struct Limits {
    std::size_t max_body_bytes = 4u * 1024u * 1024u;
    int max_redirects = 5;
    int default_timeout_seconds = 15;
  };
  struct Stats {
    int attempts = 0;  // attempts started, retries included
    // The most body bytes held for any one transfer: bounded by the cap whatever is sent.
    std::size_t peak_body_bytes = 0;
  };
  using Completion = std::function<void(const HttpResponse&)>;

  HttpClient();
  explicit HttpClient(Limits limits);
  // Pending transfers are dropped without calling their completions.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The game's one client, created on first use.
  static HttpClient& shared();

  // Process-wide headers added to every request of every client. A name or value with a line
  // break or a control character is refused with a log line (naming the header, not the value).
  static bool set_default_header(std::string_view name, std::string_view value);
  static void remove_default_header(std::string_view name);
  static std::optional<std::string> default_header(std::string_view name);
  static void clear_default_headers();

  // Starts a request. The completion (which may be empty) runs in a later `poll`.
  std::uint64_t send(HttpRequest request, Completion completion);
  // An answer made up on this side without sending anything (a request refused before it
  // went): it completes in the next `poll`, as any other answer does.
  void answer_locally(HttpResponse response, Completion completion);

  // Advances every transfer without waiting and runs the completions of those that ended.
  void poll();
  // Waits on the sockets up to `timeout_ms` for something to happen, then polls. Returns at
  // once when nothing is pending. For tests and tools; the game calls `poll`.
  void poll_wait(int timeout_ms);
  std::size_t pending() const;
  // Drops every pending transfer without calling its completion.
  void cancel_all();

  const Limits& limits() const;
  const Stats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
