/*
 * Runs HTTP requests through one curl multi handle per client and delivers their results from
 * `poll`. `send` either queues a refusal or stores a Transfer and registers its easy handle. Each
 * `poll` moves the sockets, collects the ended transfers, restarts those that got no answer and
 * runs the completions last. curl holds raw pointers into a Transfer, so each one stays at a fixed
 * address in the map and its handles are released before it is destroyed. The default headers are
 * a single table shared by all clients, used without a lock.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Built on first use, so code that runs during static initialisation can already set a default
// header.
HeaderList& default_table() {
  static HeaderList table;
  return table;
}

// The size test comes first so that `equal` cannot read past the end of `b`. The casts matter
// because `tolower` is undefined for negative char values.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A line break in a header would let a value smuggle in headers of its own.
bool valid_header(std::string_view name, std::string_view value) {
  if (name.empty()) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    // Spaces, control characters and bytes from 127 up are refused in a name, and so is a colon,
    // which would end the name early.
    if (u <= 32 || u == ':' || u >= 127) return false;
  }
  for (char c : value) {
    auto u = static_cast<unsigned char>(c);
    // Values are looser than names: tabs and bytes from 128 up pass, so UTF-8 text is accepted.
    if ((u < 32 && u != '\t') || u == 127) return false;
  }
  return true;
}

bool has_web_scheme(std::string_view url) {
  auto starts = [&](std::string_view prefix) {
    return url.size() > prefix.size() && same_name(url.substr(0, prefix.size()), prefix);
  };
  return starts("http://") || starts("https://");
}

// Query, fragment and user information can carry secrets, so debug lines leave them out.
std::string loggable_url(const HttpRequest& request) {
  if (!request.log_url.empty()) return request.log_url;
  std::string url = request.url.substr(0, request.url.find_first_of("?#"));
  auto scheme_end = url.find("://");
  if (scheme_end != std::string::npos) {
    auto host_start = scheme_end + 3;
    auto path_start = url.find('/', host_start);
    auto at = url.rfind('@', path_start == std::string::npos ? url.size() : path_start);
    if (at != std::string::npos && at >= host_start) url.erase(host_start, at + 1 - host_start);
  }
  return url;
}

std::string trim(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

void ensure_curl_global() {
  static std::once_flag once;
  // curl's global setup must happen before other curl calls. The flag makes it run once per
  // process, however many clients are created.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Impl {
  // One request through all its attempts. curl keeps this object's address for its callbacks and
  // writes into `error_buffer`, so it must neither move nor die while `easy` is set.
  struct Transfer {
    std::uint64_t id = 0;
    HttpRequest request;
    Completion completion;
    std::string log_url;
    CURL* easy = nullptr;
    curl_slist* header_list = nullptr;
    std::string body;
    std::string status_line;
    bool over_cap = false;
    int attempts = 0;
    char error_buffer[CURL_ERROR_SIZE] = {};
    Impl* owner = nullptr;
  };

  Limits limits;
  Stats stats;
  CURLM* multi = nullptr;
  std::uint64_t next_id = 1;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
  // Requests refused before anything was sent; they still complete from `poll`.
  std::vector<std::pair<Completion, HttpResponse>> refused;

  explicit Impl(Limits l) : limits(l) {
    ensure_curl_global();
    multi = curl_multi_init();
  }

  ~Impl() {
    // Easy handles have to leave the multi handle before that is cleaned up, and a Transfer does
    // not free them itself.
    for (auto& [id, t] : transfers) release(*t);
    transfers.clear();
    if (multi) curl_multi_cleanup(multi);
  }

  // Frees what curl holds for one attempt. The header list goes last because curl uses it without
  // copying it. Clearing the pointers makes a second call harmless, and `start_attempt` relies on
  // that for a transfer that has no handles yet.
  void release(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.header_list) {
      curl_slist_free_all(t.header_list);
      t.header_list = nullptr;
    }
  }

  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The cap is inclusive: with the default of 4,194,304 bytes a body of exactly that size passes
    // and one more byte aborts. `over_cap` lets `finish` tell this abort from other write errors.
    if (t->body.size() + n > t->owner->limits.max_body_bytes) {
      t->over_cap = true;
      return 0;  // aborts the transfer: the cap holds while receiving, not after
    }
    t->body.append(data, n);
    t->owner->stats.peak_body_bytes = std::max(t->owner->stats.peak_body_bytes, t->body.size());
    return n;
  }

  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    // Headers of every response in a redirect chain pass through here, so each status line
    // overwrites the one before and the final answer's line remains.
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") t->status_line = trim(line);
    return n;
  }

  curl_slist* build_headers(const HttpRequest& request) {
    // The defaults are copied for each attempt, so a retry picks up changes made to them since the
    // last one.
    HeaderList merged = default_table();
    for (const auto& [name, value] : request.headers) {
      if (!valid_header(name, value)) {
        // Checking the name again with an empty value shows which half was bad. A bad name is
        // logged as "?" so that it cannot break up the log line itself.
        log::warning("http: header " + (valid_header(name, "") ? name : std::string("?")) +
                     " refused: it contains a line break or a control character");
        continue;
      }
      auto it = std::find_if(merged.begin(), merged.end(),
                             [&](const auto& h) { return same_name(h.first, name); });
      if (it != merged.end()) {
        it->second = value;
      } else {
        merged.emplace_back(name, value);
      }
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : merged) {
      // "Name;" is curl's way to send a header with an empty value; "Name:" would remove it.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      // curl copies the string, so the temporary line may go out of scope.
      list = curl_slist_append(list, line.c_str());
    }
    // Without a body curl would still label a POST as a form; "Name:" removes a header.
    const std::string content_type =
        request.has_body ? "Content-Type: " + request.content_type : "Content-Type:";
    list = curl_slist_append(list, content_type.c_str());
    list = curl_slist_append(list, "Expect:");  // no 100-continue round trip for small bodies
    return list;
  }

  void start_attempt(Transfer& t) {
    // A retry starts from a new easy handle and empty buffers, so nothing from the failed attempt
    // leaks into the next response. Only the attempt count carries over.
    release(t);
    t.body.clear();
    t.status_line.clear();
    t.over_cap = false;
    t.error_buffer[0] = '\0';
    ++t.attempts;
    ++stats.attempts;

    const HttpRequest& r = t.request;
    CURL* easy = curl_easy_init();
    t.easy = easy;
    t.header_list = build_headers(r);
    // The limit covers one attempt, not the whole request: 15 seconds with two retries can take
    // about 45 seconds in all.
    const long timeout_ms =
        1000L * (r.timeout_seconds > 0 ? r.timeout_seconds : limits.default_timeout_seconds);
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // `poll` gets the Transfer back from a finished handle through this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never downgrades https to http, where the body (a password) would travel in
    // clear.
    const bool secure = same_name(r.url.substr(0, 8), "https://");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(limits.max_redirects));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
    // Keeps curl from using signals for its timeouts, which would be unsafe in a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Requests to this machine go direct even when the environment names a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    // Refuses a body as soon as its announced length is too large. `on_body` covers responses that
    // announce no length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits.max_body_bytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::on_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error_buffer);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.header_list);

    const bool post = r.method == "POST";
    if (r.method == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (!post) {
      // This changes only the method word. A body is still attached below through the POST
      // options, so a PUT is sent as curl's POST with another name.
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    // A POST (or PUT) without a body still says Content-Length: 0 rather than hanging.
    if (post || r.has_body || r.method == "PUT") {
      const std::string& payload = r.has_body ? r.body : empty_;
      // The size is given explicitly so that a body containing zero bytes is sent whole. curl does
      // not copy the payload: it must stay unchanged in the request, or in `empty_`, until the
      // transfer ends.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, payload.c_str());
    }
    curl_multi_add_handle(multi, easy);
  }

  // Turns an ended attempt into a response. It must run before `release`, since the status is read
  // from the easy handle. An HTTP error such as 404 still hands over its body, while a transport
  // failure leaves the body empty.
  HttpResponse finish(Transfer& t, CURLcode code) {
    HttpResponse out;
    out.attempts = t.attempts;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    out.status = static_cast<int>(status);
    // A status can be present although the transfer failed later, and that is enough to rule out a
    // retry.
    out.responded = status > 0;
    if (code == CURLE_OK) {
      if (status >= 400)
        out.error = t.status_line.empty() ? "HTTP " + std::to_string(status) : t.status_line;
      out.body = std::move(t.body);
    } else if (t.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
      out.error = "response body larger than " + std::to_string(limits.max_body_bytes) + " bytes";
    } else {
      out.error = curl_easy_strerror(code);
      if (t.error_buffer[0] != '\0') out.error += std::string(": ") + t.error_buffer;
    }
    return out;
  }

  std::string status_text(const HttpResponse& r) const {
    return r.responded ? std::to_string(r.status) : std::string("no response");
  }

  void poll(std::vector<std::pair<Completion, HttpResponse>>& done) {
    int running = 0;
    curl_multi_perform(multi, &running);
    // Retries wait until all messages are read, because restarting removes and adds handles on the
    // multi handle being read.
    std::vector<Transfer*> retry;
    CURLMsg* msg = nullptr;
    int left = 0;
    while ((msg = curl_multi_info_read(multi, &left)) != nullptr) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      // The result is taken from `msg` now, since the message does not outlive the removal of its
      // handle.
      HttpResponse response = finish(*t, msg->data.result);
      // Only a request that got no answer at all is sent again: a server that answered, even
      // with an error or half a body, has seen the request.
      if (!response.responded && t->attempts <= t->request.retries) {
        if (t->request.debug)
          log::info("http: " + t->request.method + " " + t->log_url + " -> no response, attempt " +
                    std::to_string(t->attempts + 1) + " of " +
                    std::to_string(t->request.retries + 1));
        retry.push_back(t);
        continue;
      }
      if (t->request.debug)
        log::info("http: " + t->request.method + " " + t->log_url + " -> " + status_text(response));
      // The completion is moved out before the Transfer is erased, and it runs only once this
      // function has returned.
      done.emplace_back(std::move(t->completion), std::move(response));
      release(*t);
      transfers.erase(t->id);
    }
    for (Transfer* t : retry) start_attempt(*t);
    // Gets the new attempts going in this call instead of leaving them idle until the next `poll`.
    if (!retry.empty()) curl_multi_perform(multi, &running);
  }

  // A member rather than a local, because curl keeps a pointer to its characters during a request
  // without a body.
  const std::string empty_;
};

HttpClient::HttpClient() : HttpClient(Limits{}) {}
HttpClient::HttpClient(Limits limits) : impl_(std::make_unique<Impl>(limits)) {}
HttpClient::~HttpClient() = default;

HttpClient& HttpClient::shared() {
  static HttpClient client;
  return client;
}

bool HttpClient::set_default_header(std::string_view name, std::string_view value) {
  if (!valid_header(name, value)) {
    log::warning("http: default header " + (valid_header(name, "") ? std::string(name) : "?") +
                 " refused: it contains a line break or a control character");
    return false;
  }
  auto& table = default_table();
  auto it = std::find_if(table.begin(), table.end(),
                         [&](const auto& h) { return same_name(h.first, name); });
  if (it != table.end()) {
    // Only the value changes, so the table holds one entry per name and keeps the spelling first
    // used.
    it->second = std::string(value);
  } else {
    table.emplace_back(std::string(name), std::string(value));
  }
  return true;
}

void HttpClient::remove_default_header(std::string_view name) {
  auto& table = default_table();
  table.erase(std::remove_if(table.begin(), table.end(),
                             [&](const auto& h) { return same_name(h.first, name); }),
              table.end());
}

std::optional<std::string> HttpClient::default_header(std::string_view name) {
  for (const auto& [n, v] : default_table())
    if (same_name(n, name)) return v;
  return std::nullopt;
}

void HttpClient::clear_default_headers() {
  default_table().clear();
}

std::uint64_t HttpClient::send(HttpRequest request, Completion completion) {
  // Refused requests use up an id too, so ids stay unique within a client.
  const std::uint64_t id = impl_->next_id++;
  const std::string log_url = loggable_url(request);
  if (request.debug) log::info("http: " + request.method + " " + log_url);
  // A refusal reports no attempts and no status, and waits in the queue so that the completion
  // never runs inside `send`.
  if (!has_web_scheme(request.url)) {
    HttpResponse refused;
    refused.error = "only http and https URLs are allowed";
    if (request.debug) log::info("http: " + request.method + " " + log_url + " -> no response");
    impl_->refused.emplace_back(std::move(completion), std::move(refused));
    return id;
  }
  auto transfer = std::make_unique<Impl::Transfer>();
  transfer->id = id;
  transfer->request = std::move(request);
  transfer->completion = std::move(completion);
  transfer->log_url = log_url;
  transfer->owner = impl_.get();
  // Moving the unique_ptr into the map does not move the Transfer, so this reference stays valid.
  Impl::Transfer& t = *transfer;
  impl_->transfers.emplace(id, std::move(transfer));
  impl_->start_attempt(t);
  return id;
}

void HttpClient::answer_locally(HttpResponse response, Completion completion) {
  impl_->refused.emplace_back(std::move(completion), std::move(response));
}

void HttpClient::poll() {
  std::vector<std::pair<Completion, HttpResponse>> done;
  // Swapping leaves the member queue empty. A completion that causes another refusal adds to that
  // queue for the next `poll`, not to the list being walked. Calling `cancel_all` from a
  // completion does not stop the others already in `done`.
  done.swap(impl_->refused);
  impl_->poll(done);
  // Completions run after the bookkeeping, so one that sends or cancels finds a settled client.
  for (auto& [completion, response] : done) {
    if (!completion) continue;
    // Each completion has its own guard, so one that throws does not keep the rest from running.
    try {
      completion(response);
    } catch (const std::exception& e) {
      log::error(std::string("http: a completion raised an exception: ") + e.what());
    } catch (...) {
      log::error("http: a completion raised an exception");
    }
  }
}

void HttpClient::poll_wait(int timeout_ms) {
  if (pending() == 0) return;
  // Waiting is skipped when a refusal is already queued, since that can complete at once. A
  // negative timeout counts as zero.
  if (impl_->refused.empty() && !impl_->transfers.empty())
    curl_multi_poll(impl_->multi, nullptr, 0, std::max(0, timeout_ms), nullptr);
  poll();
}

std::size_t HttpClient::pending() const {
  return impl_->transfers.size() + impl_->refused.size();
}

void HttpClient::cancel_all() {
  for (auto& [id, t] : impl_->transfers) impl_->release(*t);
  impl_->transfers.clear();
  impl_->refused.clear();
}

const HttpClient::Limits& HttpClient::limits() const {
  return impl_->limits;
}
const HttpClient::Stats& HttpClient::stats() const {
  return impl_->stats;
}

}  // namespace engine
