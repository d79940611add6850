#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/log_capture.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "tests/screens/support/scripted_api.h"

namespace engine {
class Button;
class HttpClient;
}  // namespace engine

namespace account_test {

using screens_test::ScriptedApi;
using Answer = ScriptedApi::Answer;

// The terms page of the game's settings, which the registration and profile screens open.
inline constexpr const char* kTermsPage = "https://www.rotadocafe.example/termos";

// One modal event seen on the bus, with what was still loaded at that moment.
struct ModalEvent {
  std::string what;  // "open Modal_Loading", "close Modal_Loading", ...
  bool loadingStillLoaded = false;
};

// A headless run with the game's modal scenes, the account screens and a scripted backend.
// `open(screen)` boots the managers and fades into the screen the way the game does. Not a test
// itself, so that a fixture with a real server can hold one too.
class AccountRun {
 public:
  AccountRun();
  ~AccountRun();
  AccountRun(const AccountRun&) = delete;
  AccountRun& operator=(const AccountRun&) = delete;

  void open(const std::string& screen);
  // The registry now talks to a real server through `client`, which the frame loop polls.
  void use_live_client(engine::HttpClient& client);
  // Drops what is still in flight; the client's owner is about to delete it.
  void detach_live_client();
  // Long enough for any account flow: loading modal in, answer, out, and the notification in
  // or the fade to the next screen.
  void settle(double seconds = 4.0) { harness.advance_seconds(seconds); }

  bool loaded(const std::string& scene);
  // The screen: the first loaded scene that is no modal, backdrop or blocker.
  std::string screen();
  float overlay_alpha() const;
  // The text the open notification modal shows, or none when it is not open.
  std::optional<std::string> shown_notification();
  std::vector<std::string> modal_sequence() const;
  const std::vector<ModalEvent>& modal_events() const { return events_; }
  std::vector<std::string> opened_scenes() const;
  // Clicks `button` with the outside-page launcher recorded, and returns the pages it opened.
  std::vector<std::string> pages_opened_by(engine::Button& button);

  template <class T>
  T* find_component() {
    for (engine::Scene* s : harness.scenes().loaded_scenes())
      for (const auto& root : s->roots())
        if (T* t = root->get_component_in_children<T>()) return t;
    return nullptr;
  }

  engine::testing::Harness harness;
  // Whether any line logged during the test contains `secret` (a password, token or code).
  bool logged(const std::string& secret) const { return logs.contains(secret); }

  engine::log::LogCapture logs;
  // Input and a renderer sized to the screen, for touches and screenshots.
  std::unique_ptr<engine::testing::UiDriver> driver;
  ScriptedApi* api = nullptr;  // owned by the endpoint registry; none against a real server

 private:
  std::vector<ModalEvent> events_;
  engine::HttpClient* live_ = nullptr;
  int hook_ = 0;
};

class AccountTest : public ::testing::Test, public AccountRun {};

}  // namespace account_test
