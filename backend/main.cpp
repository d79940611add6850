#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "backend/account_server.h"
#include "backend/server_options.h"
#include "engine/log/log.h"

// Starts the reference account server. The first line on standard output names the address
// ("listening on http://127.0.0.1:PORT"), the second the outbox ("outbox: DIR"), so a
// parent process (the game, a test) can read the port it got with --port 0.
int main(int argc, char** argv) {
  auto parsed = backend::ServerOptions::Parse({argv + 1, argv + argc});
  if (!parsed.options) {
    std::fputs(parsed.text.c_str(), parsed.exit_status == 0 ? stdout : stderr);
    return parsed.exit_status;
  }
  auto& options = parsed.options;
  std::string error;
  if (options->host != "127.0.0.1" && options->host != "::1" && options->host != "localhost")
    engine::log::warning("account-server: listening on " + options->host +
                         ", which is not a loopback address");

  // SIGTERM and SIGINT are taken by one thread with sigwait, so the stop runs as ordinary code
  // rather than inside a signal handler. They are blocked before any thread starts.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto server = backend::AccountServer::Create(std::move(*options), &error);
  if (!server) {
    std::fprintf(stderr, "account_server: %s\n", error.c_str());
    return 1;
  }
  std::printf("listening on %s\n", server->url().c_str());
  std::printf("outbox: %s\n", server->outbox().c_str());
  std::fflush(stdout);

  std::thread stopper([&] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    engine::log::info("account-server: stopping");
    server->Stop();
  });
  server->Run();
  // Run also returns when the listener fails; wake the stopper so it can be joined.
  kill(getpid(), SIGTERM);
  stopper.join();
  engine::log::info("account-server: stopped");
  return 0;
}
