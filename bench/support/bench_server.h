#pragma once

// The reference server as the benchmarks that talk to it start it. Header-only and included by
// path, so that bench/ needs no library of its own.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "backend/account_server.h"

namespace bench {

// The player every server benchmark registers and signs in as.
inline constexpr const char* kRegisterBody =
    R"({"name":"Bench","phone":"","email":"bench@example.com","password":"segredo1","hasAcceptedTerms":true})";
inline constexpr const char* kSignInBody =
    R"({"username":"bench@example.com","password":"segredo1"})";

// The server over a fresh `data` folder on a free loopback port, serving on its own thread;
// nothing, with the reason on stderr, when it cannot start.
// `database` names a PostgreSQL database instead of the SQLite file in `data`.
inline std::unique_ptr<backend::AccountServer> StartServer(const std::filesystem::path& data,
                                                           backend::PasswordHasher::Cost cost,
                                                           const std::string& database = {},
                                                           int workers = 32) {
  std::filesystem::remove_all(data);
  backend::AccountServer::Options options;
  options.data_dir = data;
  options.database = database;
  options.workers = workers;
  options.cost = cost;
  options.log_requests = false;
  std::string error;
  auto server = backend::AccountServer::Create(std::move(options), &error);
  if (!server) {
    std::fprintf(stderr, "cannot start the server: %s\n", error.c_str());
    return nullptr;
  }
  server->Start();
  return server;
}

}  // namespace bench
