#include "backend/account_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "backend/error_body.h"
#include "backend/http_front.h"
#include "backend/private_folder.h"
#include "backend/store_error.h"
#include "backend/trusted_proxies.h"
#include "engine/log/log.h"

namespace backend {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

HttpResponse ErrorResponse(int status, const std::string& path, std::string_view message,
                           const AccountService& service) {
  HttpResponse res;
  res.status = status;
  res.body = ErrorBody::Make(status, path, message, service.Now()).dump();
  res.content_type = kJson;
  if (status == 503) res.headers.emplace_back("Retry-After", "1");
  return res;
}

void Reply(HttpResponse& res, const HttpRequest& req, const ServiceResult& result,
           const AccountService& service) {
  if (result.status >= 400) {
    res = ErrorResponse(result.status, req.path, result.message, service);
  } else {
    res.status = result.status;
    // 204 carries no body.
    if (result.status != 204) {
      res.body = result.text.empty() ? result.body.dump() : result.text;
      res.content_type = kJson;
    }
  }
  if (result.retry_after_seconds > 0) {
    res.headers.erase(std::remove_if(res.headers.begin(), res.headers.end(),
                                     [](const auto& h) { return h.first == "Retry-After"; }),
                      res.headers.end());
    res.headers.emplace_back("Retry-After", std::to_string(result.retry_after_seconds));
  }
}

const char* RefusalMessage(int status) {
  switch (status) {
    case 404:
      return "ENDEREÇO NÃO ENCONTRADO.";
    case 408:
      return "A REQUISIÇÃO DEMOROU DEMAIS.";
    case 413:
      return "A REQUISIÇÃO É GRANDE DEMAIS.";
    case 503:
      return "SERVIÇO OCUPADO. TENTE NOVAMENTE EM INSTANTES.";
    default:
      return "A REQUISIÇÃO NÃO PÔDE SER ATENDIDA.";
  }
}

}  // namespace

struct AccountServer::Impl {
  Options options;
  std::filesystem::path outbox;
  std::unique_ptr<AccountService> service;
  std::unique_ptr<HttpFront> http;
  int port = 0;
  std::thread thread;
  // Stop may come before the loop runs (a signal right at start-up); this makes it stick.
  std::atomic<bool> stop_requested{false};
  std::mutex run_mutex;
  TrustedProxies proxies;
  // A proxy that writes nonsense would otherwise write a warning per request.
  std::atomic<std::int64_t> quiet_until_ms{0};
  std::atomic<int> unreported{0};

  // The address the limits count: the peer, or the client a trusted proxy names.
  std::string ClientOf(const HttpRequest& req) {
    if (proxies.empty()) return req.remote_addr;
    std::string forwarded;  // every X-Forwarded-For line, as one list
    for (const auto& [name, value] : req.headers)
      if (name == "x-forwarded-for") forwarded += (forwarded.empty() ? "" : ",") + value;
    std::string malformed;
    std::string client = proxies.ClientOf(req.remote_addr, forwarded, &malformed);
    if (!malformed.empty()) WarnMalformed(req.remote_addr, malformed);
    return client;
  }

  void WarnMalformed(const std::string& peer, const std::string& entry) {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    std::int64_t until = quiet_until_ms.load();
    if (now < until || !quiet_until_ms.compare_exchange_strong(until, now + 10'000)) {
      ++unreported;
      return;
    }
    // A piece of the entry only (the log escapes what it holds): enough to find the fault.
    const std::string shown = entry.size() > 40 ? entry.substr(0, 40) + "..." : entry;
    const int more = unreported.exchange(0);
    engine::log::warning("account-server: X-Forwarded-For from the trusted proxy " + peer +
                         " has \"" + shown + "\" where the client's address belongs; the " +
                         "proxy's address counts instead" +
                         (more > 0 ? " (" + std::to_string(more) + " more since the last)" : ""));
  }

  void Serve() {
    std::lock_guard lock(run_mutex);
    if (!stop_requested) http->Run();
  }

  void Log(const HttpRequest& req, int status) const {
    // Method, path without codes or addresses, and status: never a body or a header.
    if (options.log_requests)
      engine::log::info("account-server: " + req.method + " " + ErrorBody::RedactedPath(req.path) +
                        " -> " + std::to_string(status));
  }

  void Handle(const HttpRequest& req, HttpResponse& res) {
    AccountService& s = *service;
    try {
      Route(req, res);
    } catch (const StoreError& e) {
      // The database away: try again soon; the server reconnects by itself.
      engine::log::error(std::string("account-server: ") + e.what());
      res = ErrorResponse(503, req.path, "SERVIÇO INDISPONÍVEL. TENTE NOVAMENTE EM INSTANTES.", s);
    } catch (const HasherBusy&) {
      res = ErrorResponse(503, req.path, "SERVIÇO OCUPADO. TENTE NOVAMENTE EM INSTANTES.", s);
    } catch (const std::exception& e) {
      engine::log::error(std::string("account-server: ") + e.what());
      res = ErrorResponse(500, req.path, "ERRO INTERNO DO SERVIDOR.", s);
    }
    Log(req, res.status);
  }

  void Route(const HttpRequest& req, HttpResponse& res) {
    AccountService& s = *service;
    // The server would otherwise have to inflate a compressed body past the size cap, and no
    // game client compresses.
    const std::string encoding = req.Header("content-encoding");
    if (!encoding.empty() && encoding != "identity") {
      res = ErrorResponse(415, req.path, "A REQUISIÇÃO NÃO PODE SER COMPRIMIDA.", s);
      return;
    }
    const std::string& m = req.method;
    const std::string& p = req.path;
    const std::string auth = req.Header("authorization");
    const std::string client = ClientOf(req);
    static const std::string kForgot = "/users/password/forgot/email/";
    static const std::string kReset = "/users/password/reset/";
    static const std::regex kUser("^/users/([^/]+)$");
    std::smatch match;
    if (p == "/auth/local" && m == "POST") {
      Reply(res, req, s.Login(req.body, client), s);
    } else if (p == "/auth/local" && m == "DELETE") {
      // Sign-out: the session of the token sent ends on the server too.
      Reply(res, req, s.Logout(auth), s);
    } else if (p == "/users/me" && m == "GET") {
      Reply(res, req, s.GetMe(auth), s);
    } else if (p == "/users" && m == "POST") {
      Reply(res, req, s.CreateUser(req.body), s);
    } else if (p.rfind(kForgot, 0) == 0 && m == "POST") {
      Reply(res, req, s.SendCode(p.substr(kForgot.size())), s);
    } else if (p.rfind(kReset, 0) == 0 && m == "POST") {
      Reply(res, req, s.ResetPassword(p.substr(kReset.size()), req.body, client), s);
    } else if (m == "PUT" && std::regex_match(p, match, kUser)) {
      Reply(res, req, s.UpdateUser(auth, match[1].str(), req.body, client), s);
    } else {
      res = ErrorResponse(404, req.path, RefusalMessage(404), s);
    }
  }
};

std::unique_ptr<AccountServer> AccountServer::Create(Options options, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (options.data_dir.empty()) options.data_dir = "account-server-data";
  if (!PrivateFolder::Prepare(options.data_dir, error)) return nullptr;
  impl->outbox = options.outbox_dir ? *options.outbox_dir : options.data_dir / "outbox";
  AccountService::Settings settings;
  settings.database = options.data_dir / "accounts.sqlite3";
  settings.database_url = options.database;
  // Slow requests wait for a password check or a fixed answer time: as many threads as checks
  // can run or wait, and a few for the waits, beside the workers.
  const int slow_workers = std::max(options.hash_workers, 1) + std::max(options.hash_queue, 0) + 4;
  settings.connections = static_cast<std::size_t>(std::max(options.workers, 1) + slow_workers);
  // Instances on one PostgreSQL database share the key kept in it.
  if (options.database.empty()) settings.key_file = options.data_dir / "reset-code.key";
  settings.outbox = impl->outbox;
  settings.cost = options.cost;
  settings.hash_workers = options.hash_workers;
  settings.hash_queue = options.hash_queue;
  settings.clock = options.clock;
  impl->service = AccountService::Open(std::move(settings), error);
  if (!impl->service) return nullptr;
  std::vector<TrustedProxies::Network> networks;
  for (const std::string& text : options.trusted_proxies) {
    std::string why;
    auto network = TrustedProxies::ParseNetwork(text, &why);
    if (!network) {
      if (error) *error = "trusted proxy " + text + ": " + why;
      return nullptr;
    }
    networks.push_back(*network);
  }
  impl->proxies = TrustedProxies(std::move(networks));
  if (!impl->proxies.empty())
    engine::log::info("account-server: X-Forwarded-For is believed from " +
                      impl->proxies.Describe());
  impl->options = std::move(options);
  const Options& o = impl->options;

  HttpFront::Settings front;
  front.workers = std::max(o.workers, 1);
  front.slow_workers = slow_workers;
  front.slow_queue = static_cast<std::size_t>(4 * slow_workers);
  front.max_body = o.max_body_bytes;
  front.request_deadline = o.request_deadline;
  front.connections_per_address = o.connections_per_address;
  Impl* self = impl.get();
  // A proxy's connections carry many clients, so the cap, which can only see the peer, would
  // hold all of them back at once; the proxy bounds its clients' connections itself.
  if (!impl->proxies.empty())
    front.uncapped = [self](const std::string& address) { return self->proxies.Trusts(address); };
  impl->http = std::make_unique<HttpFront>(
      front, [self](const HttpRequest& req, HttpResponse& res) { self->Handle(req, res); },
      [self](int status, const std::string& path) {
        HttpRequest req;
        req.method = "-";
        req.path = path;
        self->Log(req, status);
        return ErrorResponse(status, path, RefusalMessage(status), *self->service);
      },
      // Every POST and PUT may check a password or wait out a recovery's answer time.
      [](const HttpRequest& req) { return req.method == "POST" || req.method == "PUT"; });
  impl->port = impl->http->Bind(o.host, o.port);
  if (impl->port <= 0) {
    if (error) *error = "cannot listen on " + o.host + ":" + std::to_string(o.port);
    return nullptr;
  }
  return std::unique_ptr<AccountServer>(new AccountServer(std::move(impl)));
}

AccountServer::AccountServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AccountServer::~AccountServer() {
  Stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

void AccountServer::Run() {
  impl_->Serve();
}

void AccountServer::Start() {
  if (impl_->thread.joinable()) return;
  impl_->thread = std::thread([impl = impl_.get()] { impl->Serve(); });
}

void AccountServer::Stop() {
  impl_->stop_requested = true;
  impl_->http->Stop();
}

int AccountServer::port() const {
  return impl_->port;
}

std::string AccountServer::url() const {
  const std::string& host = impl_->options.host;
  const bool v6 = host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(impl_->port);
}

const std::filesystem::path& AccountServer::outbox() const {
  return impl_->outbox;
}

AccountService& AccountServer::service() {
  return *impl_->service;
}

}  // namespace backend
