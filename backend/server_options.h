#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/account_server.h"

namespace backend {

// The command line of `account_server`.
class ServerOptions {
 public:
  // Options, or nothing with `error` set (or `help` set for --help).
  static std::optional<AccountServer::Options> Parse(const std::vector<std::string>& args,
                                                     std::string& error, bool& help);
  static const char* Usage();
};

}  // namespace backend
