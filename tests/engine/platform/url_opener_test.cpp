#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct UrlCase {
  std::string url;
  std::optional<std::string> opened;  // what reaches the launcher, nothing when refused
  std::string logged;                 // a fragment the refusal names
  std::string hidden;                 // a fragment no log line may carry
};

std::vector<UrlCase> url_cases() {
  return {
      {"http://example.com", "http://example.com", "", ""},
      {"https://example.com/termos?lang=pt#topo", "https://example.com/termos?lang=pt#topo", "",
       ""},
      {"HTTP://Example.COM/Path", "http://Example.COM/Path", "", ""},
      {"https://example.com:8443/", "https://example.com:8443/", "", ""},
      {"https://[::1]:8080/x", "https://[::1]:8080/x", "", ""},
      {"https://example.com/caf%C3%A9/ação", "https://example.com/caf%C3%A9/ação", "", ""},
      {"javascript:alert(document.cookie)", std::nullopt, "scheme 'javascript'", "cookie"},
      {"file:///home/player/.ssh/id_rsa", std::nullopt, "scheme 'file'", "id_rsa"},
      {"mailto:someone@example.com", std::nullopt, "scheme 'mailto'", "someone"},
      {"intent://scan/#Intent;end", std::nullopt, "scheme 'intent'", "Intent;"},
      {"", std::nullopt, "empty URL", ""},
      {" https://x", std::nullopt, "without a valid scheme", ""},
      {"example.com/path", std::nullopt, "without a valid scheme", "path"},
      {"https://exa mple.com", std::nullopt, "spaces or control characters", "mple"},
      {"https://example.com/a\nINFO forged line", std::nullopt, "spaces or control", "forged"},
      {"https://example.com/\x7f", std::nullopt, "spaces or control", ""},
      {"https:example.com", std::nullopt, "no host", ""},
      {"https://", std::nullopt, "not a valid host", ""},
      {"https:///path", std::nullopt, "not a valid host", ""},
      {"https://user:hunter2@example.com/", std::nullopt, "user name", "hunter2"},
      {"https://example.com@evil.example/", std::nullopt, "user name", "evil"},
      {"https://-rf/", std::nullopt, "not a valid host", ""},
      {"https://example.com:99999/", std::nullopt, "not a valid host", ""},
      {"https://example.com:/", std::nullopt, "not a valid host", ""},
      {"https://exämple.com/", std::nullopt, "not a valid host", ""},
      {"https://example.com/" + std::string(UrlOpener::kMaxUrlBytes, 'a'), std::nullopt,
       "longer than", "aaaa"},
  };
}

TEST(UrlOpener, OnlyPlainWebAddressesReachTheLauncher) {
  for (const UrlCase& c : url_cases()) {
    SCOPED_TRACE("url '" + c.url.substr(0, 80) + "'");
    UrlOpener opener;
    std::vector<std::string> launched;
    opener.set_launcher([&](const std::string& url) {
      launched.push_back(url);
      return true;
    });
    log::LogCapture capture;
    EXPECT_EQ(opener.open(c.url), c.opened.has_value());
    if (c.opened) {
      EXPECT_EQ(launched, std::vector<std::string>{*c.opened});
      EXPECT_EQ(capture.count(log::Level::Warning), 0);
    } else {
      EXPECT_TRUE(launched.empty());
      EXPECT_TRUE(capture.contains("refused to open")) << c.logged;
      EXPECT_TRUE(capture.contains(c.logged));
      if (!c.hidden.empty()) {
        EXPECT_FALSE(capture.contains(c.hidden));
      }
    }
  }
}

TEST(UrlOpener, LauncherVerdictIsReturned) {
  UrlOpener opener;
  opener.set_launcher([](const std::string&) { return false; });
  EXPECT_FALSE(opener.open("https://example.com"));
}

// Runs the real spawning path against a stand-in xdg-open that records its arguments.
class UrlOpenerSpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    saved_path_ = path != nullptr ? std::optional<std::string>(path) : std::nullopt;
  }
  void TearDown() override {
    if (saved_path_) {
      ::setenv("PATH", saved_path_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }

  void install_fake_xdg_open() {
    const fs::path script = dir / "bin" / "xdg-open";
    // Only shell built-ins: PATH holds nothing but this directory while it runs.
    TempDir::write_file(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                    (dir / "args.txt").string() + "\"\n");
    ::chmod(script.c_str(), 0700);
    ::setenv("PATH", (dir / "bin").c_str(), 1);
  }

  // Waits, within a bound, for the launched helper to finish.
  static bool wait_for_children(UrlOpener& opener) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (opener.poll() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      const timespec pause{0, 1'000'000};
      ::nanosleep(&pause, nullptr);
    }
    return true;
  }

  TempDir dir;
  std::optional<std::string> saved_path_;
};

TEST_F(UrlOpenerSpawnTest, UrlReachesXdgOpenAsOneArgumentWithNoShell) {
  install_fake_xdg_open();
  const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(id)|`id`'\"*";
  UrlOpener opener;
  ASSERT_TRUE(opener.open(url));
  ASSERT_TRUE(wait_for_children(opener));
  EXPECT_EQ(TempDir::read_file(dir / "args.txt"), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(UrlOpenerSpawnTest, MissingXdgOpenIsReportedNotFatal) {
  fs::create_directories(dir / "empty-bin");
  ::setenv("PATH", (dir / "empty-bin").c_str(), 1);
  log::LogCapture capture;
  UrlOpener opener;
  int failures = 0;
  EXPECT_FALSE(opener.open("https://example.com/", [&] { ++failures; }));
  EXPECT_TRUE(capture.contains("cannot start xdg-open"));
  EXPECT_EQ(opener.poll(), 0u);
  EXPECT_EQ(failures, 1);
}

TEST_F(UrlOpenerSpawnTest, ABrowserThatNeverComesIsToldWithTheAddress) {
  const fs::path script = dir / "bin" / "xdg-open";
  TempDir::write_file(script, "#!/bin/sh\nexit 3\n");  // as xdg-open without any browser
  ::chmod(script.c_str(), 0700);
  ::setenv("PATH", (dir / "bin").c_str(), 1);
  log::LogCapture capture;
  UrlOpener opener;
  int failures = 0;
  ASSERT_TRUE(opener.open("https://example.com/page?token=secret#x", [&] { ++failures; }));
  ASSERT_TRUE(wait_for_children(opener));
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(capture.contains("could not open https://example.com/page "));
  EXPECT_FALSE(capture.contains("secret"));
  opener.poll();
  EXPECT_EQ(failures, 1);

  int more = 0;  // a launcher's refusal is a failure as well, told once
  opener.set_launcher([](const std::string&) { return false; });
  EXPECT_FALSE(opener.open("https://example.com", [&] { ++more; }));
  EXPECT_FALSE(opener.open("ftp://example.com", [&] { ++more; }));
  EXPECT_EQ(more, 2);
}

}  // namespace
}  // namespace engine
