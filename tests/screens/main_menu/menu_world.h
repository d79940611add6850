#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "tests/screens/support/scripted_api.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

using screens_test::ScriptedApi;

// A headless run with the real managers, small stand-ins for the modal scenes and the screens
// around the menu, the menu itself (real controller and UI, plain buttons), and a scripted
// transport in the endpoint registry.
class MenuWorld {
 public:
  static constexpr const char* kBase = "http://backend.test";

  MenuWorld();
  ~MenuWorld();

  engine::testing::Harness harness;
  ScriptedApi* api = nullptr;  // owned by the registry
  std::vector<std::string> opened_urls;

  // Boots the managers, then loads `scene` as the first screen.
  void Start(const std::string& scene = "MainMenu");
  void Settle(double seconds = 4.0) { harness.advance_seconds(seconds); }

  std::string active_scene() const;
  bool is_loaded(const std::string& scene) const;
  engine::Button* button(const std::string& name) const;
  // The text of the notification modal, or nothing when it is not loaded.
  std::optional<std::string> notification() const;
  const std::vector<std::string>& opened_modal_scenes() const;
  float fade_alpha() const;
};
