#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens web pages in the player's browser.
//
// Only http and https URLs with a plain host are opened; anything else is refused with a log line
// that names the scheme (and the host) but never the rest, which may carry data. The browser is
// started through `xdg-open` with an argument vector, never a shell, and its exit is collected by
// `poll()` so that the game never waits for it. A page that could not be opened (a refused
// address, no xdg-open, or xdg-open finding no browser) is logged with its address up to the
// query, and told to the caller through `on_failed`.
class UrlOpener {
 public:
  // Receives the checked URL (scheme in lower case) and says whether it was opened.
  using Launcher = std::function<bool(const std::string&)>;

  // URLs longer than this are refused: no page of the game needs one and a browser may choke.
  static constexpr std::size_t kMaxUrlBytes = 8192;

  UrlOpener() = default;
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // False when the page is known at once not to open. `on_failed` runs exactly once if the page
  // does not open: before a false return, or from a later `poll()` when xdg-open gives up.
  bool open(std::string_view url, std::function<void()> on_failed = {});

  // The address as a log line may show it: up to its query or fragment, which may carry data.
  static std::string loggable(std::string_view url);

  // Replaces the spawning of xdg-open (tests capture the URL); an empty launcher restores it.
  void set_launcher(Launcher launcher) { launcher_ = std::move(launcher); }

  // Collects finished launcher processes without blocking; returns how many still run. The frame
  // loop calls it; `open` calls it too.
  std::size_t poll();

  // The URL as it would be opened, or nothing (with the reason logged) when it is refused.
  static std::optional<std::string> checked(std::string_view url);

 private:
  struct Child {
    pid_t pid = 0;
    std::string address;  // loggable
    std::function<void()> on_failed;
  };
  bool spawn(const std::string& url, std::function<void()> on_failed);

  Launcher launcher_;
  std::vector<Child> children_;
};

}  // namespace engine
