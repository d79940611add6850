/*
 * Checks calls to plugin objects by class and method name. A registered factory supplies the
 * object, call_bool answers at once, and call_bool_async holds its answer until poll() runs on the
 * caller's thread. A call that fails gives no answer, and the synchronous form also fills in an
 * error text. The last test reads the current activity through a Platform's own bridge.
 */
#include "engine/platform/plugin_bridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

// Echoes its text argument's length as the answer: true for an even length.
class Probe : public PluginObject {
 public:
  // Only the second argument is looked at. The count is tested before args[1] is touched, and a
  // call with the wrong arguments gets the same error as an unknown method. The error pointer may
  // be null.
  std::optional<PluginValue> call(std::string_view method, const std::vector<PluginValue>& args,
                                  std::string* error) override {
    // Answers with a string on purpose, to drive the case where a boolean was expected.
    if (method == "number") return PluginValue(std::string("7"));
    if (method != "even" || args.size() != 2 || !std::get_if<std::string>(&args[1])) {
      if (error) *error = "no such method";
      return std::nullopt;
    }
    return PluginValue(std::get<std::string>(args[1]).size() % 2 == 0);
  }
};

TEST(PluginBridgeTest, CallsARegisteredClassByNameAndReportsEveryBridgeError) {
  log::LogCapture logs;
  PluginBridge bridge;
  bridge.register_class("test.Probe", [] { return std::make_unique<Probe>(); });
  const std::vector<PluginValue> args = {PluginValue{}, PluginValue(std::string("ab"))};
  std::string error;
  EXPECT_EQ(bridge.call_bool("test.Probe", "even", args, &error), true);

  struct Case {
    const char* klass;
    const char* method;
    const char* error;
  };
  const Case cases[] = {
      {"test.Missing", "even", "class test.Missing is not registered"},
      {"test.Probe", "odd", "no such method"},
      {"test.Probe", "number", "did not answer a boolean"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a message left from the previous one cannot satisfy the search.
    error.clear();
    EXPECT_FALSE(bridge.call_bool(c.klass, c.method, args, &error)) << c.method;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(PluginBridgeTest, AnAsyncCallAnswersOnceOnThePollingThreadAndABridgeErrorAnswersNothing) {
  log::LogCapture logs;
  PluginBridge bridge;
  bridge.register_class("test.Probe", [] { return std::make_unique<Probe>(); });
  struct Case {
    const char* klass;
    const char* method;
    std::optional<bool> answer;
  };
  const Case cases[] = {{"test.Probe", "even", true},
                        {"test.Missing", "even", std::nullopt},
                        {"test.Probe", "odd", std::nullopt},
                        {"test.Probe", "number", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.klass) + "." + c.method);
    int calls = 0;
    // Starts as false, which no case expects, so a callback that never assigns it cannot pass for
    // an empty answer.
    std::optional<bool> answer = false;
    std::thread::id thread;
    // The callback captures locals by reference, so it has to be delivered before this round of
    // the loop ends; wait_idle() and poll() below see to that. The second poll() shows that the
    // answer comes only once.
    bridge.call_bool_async(c.klass, c.method, {PluginValue{}, PluginValue(std::string("ab"))},
                           [&](std::optional<bool> a) {
                             ++calls;
                             answer = a;
                             thread = std::this_thread::get_id();
                           });
    EXPECT_EQ(calls, 0);
    bridge.wait_idle();
    bridge.poll();
    bridge.poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(thread, std::this_thread::get_id());
  }
}

TEST(PluginBridgeTest, ThePlatformOffersTheRunningApplicationAsTheCurrentActivity) {
  testing_support::TempDir dir;
  PlatformConfig config;
  config.pictures_dir = dir / "Pictures";
  Platform platform(config);
  std::string error;
  auto value = platform.plugins().get_static_field(PluginBridge::kPlayerClass,
                                                   PluginBridge::kCurrentActivity, &error);
  ASSERT_TRUE(value);
  auto* activity = std::get_if<std::shared_ptr<const PluginActivity>>(&*value);
  // Both the pointer to the variant's content and the shared pointer inside it are checked, since
  // the lines below dereference both.
  ASSERT_TRUE(activity && *activity);
  EXPECT_EQ((*activity)->pictures->path(), dir / "Pictures");
  // Compares addresses: the activity must point at the platform's own resources, not at a copy.
  EXPECT_EQ((*activity)->resources, &platform.resources());
  EXPECT_FALSE(platform.plugins().get_static_field("no.Such", "field", &error));
}

}  // namespace
}  // namespace engine
