#include "backend/account_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "backend/error_body.h"
#include "backend/private_folder.h"
#include "backend/store_error.h"
#include "engine/log/log.h"

namespace backend {
namespace {

void Reply(httplib::Response& res, const httplib::Request& req, const ServiceResult& result,
           const AccountService& service) {
  res.status = result.status;
  const engine::Json body =
      result.status >= 400 ? ErrorBody::Make(result.status, req.path, result.message, service.Now())
                           : result.body;
  if (result.retry_after_seconds > 0)
    res.set_header("Retry-After", std::to_string(result.retry_after_seconds));
  // 204 carries no body.
  if (result.status != 204) res.set_content(body.dump(), "application/json; charset=utf-8");
}

std::string Header(const httplib::Request& req, const char* name) {
  return req.has_header(name) ? req.get_header_value(name) : std::string();
}

}  // namespace

struct AccountServer::Impl {
  Options options;
  std::filesystem::path outbox;
  std::unique_ptr<AccountService> service;
  httplib::Server http;
  int port = 0;
  std::thread thread;
  // Stop may come before the accept loop runs (a signal right at start-up); these make it
  // stick instead of being lost.
  std::atomic<bool> stop_requested{false};
  std::atomic<bool> serving{false};

  void Serve() {
    serving = true;
    if (!stop_requested) http.listen_after_bind();
    serving = false;
  }

  void Route() {
    AccountService& s = *service;
    http.Post("/auth/local", [&s](const httplib::Request& req, httplib::Response& res) {
      Reply(res, req, s.Login(req.body, req.remote_addr), s);
    });
    // Sign-out: the session of the token sent ends on the server too.
    http.Delete("/auth/local", [&s](const httplib::Request& req, httplib::Response& res) {
      Reply(res, req, s.Logout(Header(req, "Authorization")), s);
    });
    http.Get("/users/me", [&s](const httplib::Request& req, httplib::Response& res) {
      Reply(res, req, s.GetMe(Header(req, "Authorization")), s);
    });
    http.Post("/users", [&s](const httplib::Request& req, httplib::Response& res) {
      Reply(res, req, s.CreateUser(req.body), s);
    });
    http.Put(R"(/users/([^/]+))", [&s](const httplib::Request& req, httplib::Response& res) {
      Reply(res, req,
            s.UpdateUser(Header(req, "Authorization"), req.matches[1].str(), req.body,
                         req.remote_addr),
            s);
    });
    http.Post(R"(/users/password/forgot/email/(.*))",
              [&s](const httplib::Request& req, httplib::Response& res) {
                Reply(res, req, s.SendCode(req.matches[1].str()), s);
              });
    http.Post(
        R"(/users/password/reset/(.*))", [&s](const httplib::Request& req, httplib::Response& res) {
          Reply(res, req, s.ResetPassword(req.matches[1].str(), req.body, req.remote_addr), s);
        });
    // Statuses that the library sets itself (no route, body too large) get the same JSON error
    // body as the endpoints' own.
    http.set_error_handler(httplib::Server::HandlerWithResponse(
        [&s](const httplib::Request& req, httplib::Response& res) {
          if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
          const char* message = res.status == 404   ? "ENDEREÇO NÃO ENCONTRADO."
                                : res.status == 413 ? "A REQUISIÇÃO É GRANDE DEMAIS."
                                                    : "A REQUISIÇÃO NÃO PÔDE SER ATENDIDA.";
          res.set_content(ErrorBody::Make(res.status, req.path, message, s.Now()).dump(),
                          "application/json; charset=utf-8");
          return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler(
        [&s](const httplib::Request& req, httplib::Response& res, std::exception_ptr failure) {
          // The database away or every password check taken: try again soon. Anything else is ours.
          int status = 500;
          const char* message = "ERRO INTERNO DO SERVIDOR.";
          try {
            std::rethrow_exception(failure);
          } catch (const StoreError& e) {
            status = 503;
            message = "SERVIÇO INDISPONÍVEL. TENTE NOVAMENTE EM INSTANTES.";
            engine::log::error(std::string("account-server: ") + e.what());
          } catch (const HasherBusy&) {
            status = 503;
            message = "SERVIÇO OCUPADO. TENTE NOVAMENTE EM INSTANTES.";
          } catch (const std::exception& e) {
            engine::log::error(std::string("account-server: ") + e.what());
          } catch (...) {
          }
          res.status = status;
          if (status == 503) res.set_header("Retry-After", "1");
          res.set_content(ErrorBody::Make(status, req.path, message, s.Now()).dump(),
                          "application/json; charset=utf-8");
        });
    if (options.log_requests) {
      // Method, path without codes or addresses, and status: never a body or a header.
      http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        engine::log::info("account-server: " + req.method + " " +
                          ErrorBody::RedactedPath(req.path) + " -> " + std::to_string(res.status));
      });
    }
    // The library would inflate a compressed body past the size cap (64 KiB of gzip is tens of
    // megabytes of body), and no game client compresses: refuse before the body is read.
    http.set_pre_routing_handler([&s](const httplib::Request& req, httplib::Response& res) {
      const std::string encoding = Header(req, "Content-Encoding");
      if (encoding.empty() || encoding == "identity")
        return httplib::Server::HandlerResponse::Unhandled;
      res.status = 415;
      res.set_content(
          ErrorBody::Make(415, req.path, "A REQUISIÇÃO NÃO PODE SER COMPRIMIDA.", s.Now()).dump(),
          "application/json; charset=utf-8");
      return httplib::Server::HandlerResponse::Handled;
    });
    http.set_payload_max_length(options.max_body_bytes);
    http.set_keep_alive_max_count(1000);
    // An idle connection holds a worker, and a stop waits for it: keep the wait short.
    http.set_keep_alive_timeout(1);
    // Headers and body go out in separate writes; without this each answer waits for a
    // delayed acknowledgement.
    http.set_tcp_nodelay(true);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
  }
};

std::unique_ptr<AccountServer> AccountServer::Create(Options options, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (options.data_dir.empty()) options.data_dir = "account-server-data";
  if (!PrivateFolder::Prepare(options.data_dir, error)) return nullptr;
  impl->outbox = options.outbox_dir ? *options.outbox_dir : options.data_dir / "outbox";
  AccountService::Settings settings;
  settings.database = options.data_dir / "accounts.sqlite3";
  settings.outbox = impl->outbox;
  settings.database_url = options.database;
  settings.connections = static_cast<std::size_t>(std::max(options.workers, 1));
  // Instances on one PostgreSQL database share the key kept in it.
  if (options.database.empty()) settings.key_file = options.data_dir / "reset-code.key";
  settings.cost = options.cost;
  settings.hash_workers = options.hash_workers;
  settings.hash_queue = options.hash_queue;
  settings.clock = options.clock;
  impl->service = AccountService::Open(std::move(settings), error);
  if (!impl->service) return nullptr;
  impl->options = std::move(options);
  impl->http.new_task_queue = [n = std::max(impl->options.workers, 1)] {
    return new httplib::ThreadPool(static_cast<std::size_t>(n));
  };
  impl->Route();
  const Options& o = impl->options;
  if (o.port == 0) {
    impl->port = impl->http.bind_to_any_port(o.host);
  } else {
    impl->port = impl->http.bind_to_port(o.host, o.port) ? o.port : -1;
  }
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
  while (impl_->serving && !impl_->http.is_running()) std::this_thread::yield();
  impl_->http.stop();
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
