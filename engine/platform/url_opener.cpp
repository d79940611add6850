/*
 * Checks a web address by hand, starts xdg-open on it as a child process and later collects the
 * child's exit. An address goes through checked, whose result is handed either to a replacement
 * launcher or to spawn; spawn records the started child in children_, and poll removes it once it
 * has ended. Failure reaches the caller by two routes: open reports what is known at once, poll
 * reports a launcher that ends badly. Nothing here locks, so calls on one object must not overlap.
 */
#include "engine/platform/url_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/log/log.h"
#include "engine/platform/log_text.h"

namespace engine {
namespace {

// The first character must be a letter, so "h2" passes and "2h" does not. The limit at 0x80 keeps
// out letters that a locale may add beyond ASCII.
bool is_scheme_char(char c, bool first) {
  const auto byte = static_cast<unsigned char>(c);
  if (std::isalpha(byte) != 0 && byte < 0x80) return true;
  return !first && ((byte >= '0' && byte <= '9') || c == '+' || c == '-' || c == '.');
}

bool is_host_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

// The length test comes before std::stoi, so at most 99999 is converted and the conversion cannot
// overflow. "65535" passes; "65536" and an empty port do not.
bool valid_port(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  return std::stoi(std::string(port)) <= 65535;
}

// "host", "host:port", "[v6]" or "[v6]:port", with no user name or password in front.
bool valid_authority(std::string_view authority) {
  std::string_view rest;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    const std::string_view v6 = authority.substr(1, close - 1);
    if (!std::all_of(v6.begin(), v6.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
        })) {
      return false;
    }
    rest = authority.substr(close + 1);
  } else {
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || host.front() == '-' || host.front() == '.' ||
        !std::all_of(host.begin(), host.end(), is_host_char)) {
      return false;
    }
    // The colon stays in rest, so a bare "host:" reaches valid_port with an empty text and is
    // refused; "host:80:90" fails there too, on its second colon.
    rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
  }
  return rest.empty() || (rest.front() == ':' && valid_port(rest.substr(1)));
}

void refuse(std::string_view reason) {
  log::warning("UrlOpener: refused to open " + std::string(reason));
}

}  // namespace

// The on_failed of a launcher that has already failed can still run from here, so what it captures
// must outlive this object.
UrlOpener::~UrlOpener() {
  // Launchers still running are left to finish on their own; waiting here would stall shutdown.
  poll();
}

std::optional<std::string> UrlOpener::checked(std::string_view url) {
  if (url.empty()) {
    refuse("an empty URL");
    return std::nullopt;
  }
  const std::size_t colon = url.find(':');
  std::string scheme(url.substr(0, colon));
  // The tests for a missing colon and an empty scheme come first, because front() and begin() + 1
  // need at least one character.
  const bool scheme_ok = colon != std::string_view::npos && !scheme.empty() &&
                         is_scheme_char(scheme.front(), true) &&
                         std::all_of(scheme.begin() + 1, scheme.end(),
                                     [](char c) { return is_scheme_char(c, false); });
  if (!scheme_ok) {
    refuse("a URL without a valid scheme");
    return std::nullopt;
  }
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  const std::string with_scheme = "URL with scheme '" + log_text(scheme, 32) + "'";
  if (scheme != "http" && scheme != "https") {
    refuse(with_scheme);
    return std::nullopt;
  }
  if (url.size() > kMaxUrlBytes) {
    refuse(with_scheme + ": longer than " + std::to_string(kMaxUrlBytes) + " bytes");
    return std::nullopt;
  }
  if (std::any_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
      })) {
    refuse(with_scheme + ": it holds spaces or control characters");
    return std::nullopt;
  }
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) {
    refuse(with_scheme + ": no host");
    return std::nullopt;
  }
  rest.remove_prefix(2);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) {
    // A user name in front of the host is how links disguise where they lead.
    refuse(with_scheme + ": it carries a user name");
    return std::nullopt;
  }
  if (!valid_authority(authority)) {
    refuse(with_scheme + " and host '" + log_text(authority, 64) + "': not a valid host");
    return std::nullopt;
  }
  return scheme + std::string(url.substr(colon));
}

std::string UrlOpener::loggable(std::string_view url) {
  return log_text(url.substr(0, url.find_first_of("?#")), 200);
}

bool UrlOpener::open(std::string_view url, std::function<void()> on_failed) {
  poll();
  const std::optional<std::string> target = checked(url);
  // spawn gets a copy of on_failed and keeps it only when the child starts, so the line below can
  // still call the original after a failure without a second call following from poll.
  const bool opened = target && (launcher_ ? launcher_(*target) : spawn(*target, on_failed));
  if (!opened && on_failed) on_failed();
  return opened;
}

bool UrlOpener::spawn(const std::string& url, std::function<void()> on_failed) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // File actions run in the order they were added, so stdout already points at /dev/null when
  // stderr is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // The browser must not inherit the game's blocked or ignored signals, nor its terminal's
  // interrupt key.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number itself, hence strerror(rc) below and
  // not errno.
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    log::error(std::string("UrlOpener: cannot start xdg-open: ") + std::strerror(rc));
    return false;
  }
  children_.push_back({pid, loggable(url), std::move(on_failed)});
  return true;
}

std::size_t UrlOpener::poll() {
  std::vector<std::function<void()>> failed;
  std::erase_if(children_, [&failed](Child& child) {
    int status = 0;
    const pid_t result = ::waitpid(child.pid, &status, WNOHANG);
    // Zero means the child still runs; an interrupted call proves nothing, so the child stays
    // listed and the next poll asks again.
    if (result == 0 || (result < 0 && errno == EINTR)) return false;
    // Only exit status 0 counts as opened; a child killed by a signal fails WIFEXITED and is
    // reported as well.
    if (result == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      log::warning("UrlOpener: xdg-open could not open " + child.address + " (no browser took it)");
      if (child.on_failed) failed.push_back(std::move(child.on_failed));
    }
    // Also gone when someone else collected it (for instance with SIGCHLD ignored).
    return true;
  });
  // After the list is settled: a callback may open another page.
  for (auto& f : failed) f();
  // Read after the callbacks, so a launcher that one of them started is counted too.
  return children_.size();
}

}  // namespace engine
