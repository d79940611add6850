/*
 * Starts account server processes through app::ReferenceServer::Start and checks both outcomes: a
 * handle with its url, outbox and log file, or an empty result with the reason in the error
 * string. The fixture owns one temporary folder, which holds the fake server script and the
 * server's data folder. A test builds Options from an executable path, calls Start, then inspects
 * the handle or the message.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/reference_server.h"
#include "engine/testing/harness.h"

namespace {

class ReferenceServerTest : public ::testing::Test {
 protected:
  // Runs after the test body has returned, so a server handle local to the test is gone before its
  // data folder is removed.
  ~ReferenceServerTest() override { std::filesystem::remove_all(dir); }

  // A stand-in server: a shell script with the given body.
  std::filesystem::path Script(const std::string& body) {
    auto file = dir / "fake_server.sh";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it is made executable and run.
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    ::chmod(file.c_str(), 0700);
    return file;
  }

  app::ReferenceServer::Options Options(std::filesystem::path executable) {
    app::ReferenceServer::Options o;
    o.executable = std::move(executable);
    o.data_dir = dir / "data";
    // Short, so the silent case fails quickly; the test of the real server raises it to 15
    // seconds.
    o.start_timeout = std::chrono::milliseconds(300);
    return o;
  }

  std::filesystem::path dir = engine::testing::make_temp_dir("reference-server");
};

TEST_F(ReferenceServerTest, TheBuiltServerStartsOnALoopbackPortAndStops) {
  auto exe = app::ReferenceServer::FindExecutable();
  ASSERT_TRUE(exe) << "account_server is built with the tests";
  auto options = Options(*exe);
  options.hash_cost = "minimal";
  options.start_timeout = std::chrono::seconds(15);
  std::string error;
  auto server = app::ReferenceServer::Start(options, &error);
  ASSERT_TRUE(server) << error;
  EXPECT_EQ(server->url().rfind("http://127.0.0.1:", 0), 0u) << server->url();
  EXPECT_NE(server->url(), "http://127.0.0.1:0");
  EXPECT_EQ(server->outbox(), dir / "data" / "outbox");
  EXPECT_TRUE(server->running());
  server->Stop();
  EXPECT_FALSE(server->running());
  EXPECT_TRUE(std::filesystem::exists(server->log_file()));
}

TEST_F(ReferenceServerTest, AServerThatCannotStartIsReportedWithWhatItSaid) {
  struct Case {
    const char* what;
    std::string body;
    const char* said;
  };
  // In the last case exec replaces the shell with sleep, so stopping the launched process leaves
  // no child behind.
  const std::vector<Case> cases = {
      {"exits at once", "echo 'port 0 is taken' >&2; exit 1", "port 0 is taken"},
      {"prints the address but never the outbox", "echo 'listening on http://127.0.0.1:1'",
       "listening on"},
      {"says nothing in time", "exec sleep 30", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    auto started = std::chrono::steady_clock::now();
    auto server = app::ReferenceServer::Start(Options(Script(c.body)), &error);
    EXPECT_FALSE(server) << c.what;
    EXPECT_EQ(error.rfind("the account server did not start", 0), 0u) << error;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    // A silent server costs the start timeout, then is stopped, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4)) << c.what;
  }
}

TEST_F(ReferenceServerTest, AMissingProgramIsReported) {
  std::string error;
  EXPECT_FALSE(app::ReferenceServer::Start(Options(dir / "no_such_server"), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
