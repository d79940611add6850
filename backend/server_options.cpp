/*
 * Turns the command line into the account server's options, or into a text and an exit status when
 * the program should stop instead. Each flag is bound to a variable that already holds its
 * default, so parsing overwrites only what was given. Values that need conversion are collected in
 * local strings and moved into the options after a successful parse.
 */
#include "backend/server_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <sstream>

#include "backend/trusted_proxies.h"

namespace backend {

#ifndef ACCOUNT_SERVER_VERSION
// Used when the build does not define a version.
#define ACCOUNT_SERVER_VERSION "0"
#endif

ServerOptions::Parsed ServerOptions::Parse(const std::vector<std::string>& args) {
  // Defaults must be set before the flags are registered, because capture_default_str copies the
  // current value into the help text.
  AccountServer::Options options;
  options.port = 8080;
  std::string data = "account-server-data";
  std::string outbox;
  std::string cost = "interactive";

  CLI::App app("The reference account server: accounts for local play and for the tests.",
               "account_server");
  app.set_version_flag("--version", std::string("account_server ") + ACCOUNT_SERVER_VERSION);
  app.add_option("--port", options.port, "port to listen on; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--data", data, "folder of the SQLite file and, by default, the outbox")
      ->capture_default_str();
  app.add_option("--outbox", outbox, "folder where e-mails are written (default DATA/outbox)");
  app.add_option("--host", options.host, "address to bind")->capture_default_str();
  app.add_option("--database", options.database,
                 "PostgreSQL connection string, e.g. postgresql://user@host:5432/db; "
                 "postgresql:// alone takes PGHOST, PGPORT, PGUSER, PGDATABASE, PGPASSWORD "
                 "(default: the SQLite file DATA/accounts.sqlite3)")
      ->check([](const std::string& v) {
        // A validator returns an empty string to accept a value and a message to refuse it.
        // `rfind` with position 0 tests for a prefix.
        return v.rfind("postgresql://", 0) == 0 || v.rfind("postgres://", 0) == 0
                   ? std::string()
                   : std::string("--database takes a postgresql:// connection string");
      });
  app.add_option("--workers", options.workers, "requests served at once")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  app.add_option("--hash-workers", options.hash_workers, "password checks at once")
      ->check(CLI::Range(1, 64))
      ->capture_default_str();
  app.add_option("--hash-queue", options.hash_queue,
                 "password checks that may wait; more are answered 503")
      ->check(CLI::Range(0, 1024))
      ->capture_default_str();
  app.add_option("--trusted-proxy", options.trusted_proxies,
                 "a load balancer or proxy (address or network, e.g. 10.0.0.0/8; repeat it or "
                 "give a comma list) whose X-Forwarded-For names the client the limits count; "
                 "its own connections are not capped per address")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->envname("ACCOUNT_SERVER_TRUSTED_PROXIES")
      ->check([](const std::string& v) {
        std::string why;
        // Parsed here only to reject a bad entry at start with its reason; the options keep the
        // text.
        return TrustedProxies::ParseNetwork(v, &why) ? std::string() : v + ": " + why;
      });
  app.add_option("--hash-cost", cost, "argon2id cost; minimal is for tests only")
      ->check(CLI::IsMember({"interactive", "moderate", "minimal"}))
      ->capture_default_str();

  Parsed parsed;
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them backwards
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    // --help and --version also arrive as exceptions, but with status 0, and their text goes to
    // `out`; real errors go to `err`.
    parsed.exit_status = app.exit(e, out, err);
    // A bad command line exits with 2, as before and as most tools do.
    if (parsed.exit_status != 0) parsed.exit_status = 2;
    parsed.text = parsed.exit_status == 0 ? out.str() : err.str();
    return parsed;
  }
  options.data_dir = data;
  // Left unset when the flag is not given, so the default under the data folder can apply.
  if (!outbox.empty()) options.outbox_dir = outbox;
  // IsMember has already refused other words, so the last branch means "interactive".
  options.cost = cost == "moderate"  ? PasswordHasher::Moderate()
                 : cost == "minimal" ? PasswordHasher::Minimal()
                                     : PasswordHasher::Interactive();
  parsed.options = std::move(options);
  return parsed;
}

}  // namespace backend
