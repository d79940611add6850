#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/account_server.h"

namespace backend {

// The command line of `account_server`.
class ServerOptions {
 public:
  // What the command line asks for: options to run with, or a text to print and the exit status
  // (0 for --help and --version on standard output, 2 for a bad command line on standard error).
  struct Parsed {
    std::optional<AccountServer::Options> options;
    std::string text;
    int exit_status = 0;
  };
  static Parsed Parse(const std::vector<std::string>& args);
};

}  // namespace backend
