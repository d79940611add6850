#include "backend/server_options.h"

#include <charconv>

namespace backend {

const char* ServerOptions::Usage() {
  return "usage: account_server [--port N] [--data DIR] [--outbox DIR] [--host ADDRESS]\n"
         "                      [--hash-cost interactive|moderate|minimal]\n"
         "  --port N       port to listen on; 0 picks a free one (default 8080)\n"
         "  --data DIR     folder of the SQLite file and, by default, the outbox\n"
         "                 (default ./account-server-data)\n"
         "  --outbox DIR   folder where e-mails are written (default DIR/outbox)\n"
         "  --host ADDRESS address to bind (default 127.0.0.1)\n"
         "  --hash-cost    argon2id cost (default interactive; minimal is for tests only)\n";
}

std::optional<AccountServer::Options> ServerOptions::Parse(const std::vector<std::string>& args,
                                                           std::string& error, bool& help) {
  AccountServer::Options options;
  options.port = 8080;
  help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = "missing value after " + arg;
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (arg == "--port") {
      int port = -1;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
        error = "--port takes a number from 0 to 65535";
        return std::nullopt;
      }
      options.port = port;
    } else if (arg == "--data") {
      options.data_dir = value;
    } else if (arg == "--outbox") {
      options.outbox_dir = value;
    } else if (arg == "--host") {
      options.host = value;
    } else if (arg == "--hash-cost") {
      if (value == "interactive") {
        options.cost = PasswordHasher::Interactive();
      } else if (value == "moderate") {
        options.cost = PasswordHasher::Moderate();
      } else if (value == "minimal") {
        options.cost = PasswordHasher::Minimal();
      } else {
        error = "--hash-cost takes interactive, moderate or minimal";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace backend
