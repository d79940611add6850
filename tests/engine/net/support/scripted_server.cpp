/*
 * Runs an httplib server on its own thread, bound to a loopback port the system picks, and answers
 * GET, POST, PUT, DELETE and PATCH through one handler. The handler turns the incoming request
 * into a RecordedRequest, stores it, then asks the current script for the answer. The script and
 * the request list are shared by the server's threads and the test, so once the server runs both
 * are touched only under one mutex.
 */
#include "tests/engine/net/support/scripted_server.h"

#include <httplib.h>

#include <cctype>
#include <thread>

namespace net_test {

struct ScriptedServer::Impl {
  httplib::Server http;
  int port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  Script script;
  std::vector<RecordedRequest> requests;

  void Handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    for (const auto& [name, value] : req.headers) {
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      r.headers[lower] = value;
    }
    r.body = req.body;
    // The script is copied under the lock and run after the lock is released, so a slow script
    // holds up no other request and a script may itself call requests() or set_script() without
    // deadlock.
    Script current;
    {
      std::lock_guard lock(mutex);
      requests.push_back(r);
      current = script;
    }
    ScriptedResponse answer = current ? current(r) : ScriptedResponse{};
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    res.set_content(answer.body, answer.content_type);
  }
};

ScriptedServer::ScriptedServer(Script script) : impl_(std::make_unique<Impl>()) {
  impl_->script = std::move(script);
  auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
    impl->Handle(req, res);
  };
  const char* any = R"(/.*)";
  impl_->http.Get(any, handler);
  impl_->http.Post(any, handler);
  impl_->http.Put(any, handler);
  impl_->http.Delete(any, handler);
  impl_->http.Patch(any, handler);
  // An idle keep-alive connection would hold the stop for the library's default 5 s.
  impl_->http.set_keep_alive_timeout(0);
  impl_->http.set_tcp_nodelay(true);
  impl_->port = impl_->http.bind_to_any_port("127.0.0.1");
  // The constructor returns only once the server reports that it is running, so a test can connect
  // straight away.
  impl_->thread = std::thread([impl = impl_.get()] { impl->http.listen_after_bind(); });
  while (!impl_->http.is_running()) std::this_thread::yield();
}

ScriptedServer::~ScriptedServer() {
  impl_->http.stop();
  impl_->thread.join();
}

std::string ScriptedServer::url() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port);
}

void ScriptedServer::set_script(Script script) {
  std::lock_guard lock(impl_->mutex);
  impl_->script = std::move(script);
}

std::vector<RecordedRequest> ScriptedServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::size_t ScriptedServer::request_count() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.size();
}

}  // namespace net_test
