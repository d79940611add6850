#pragma once

namespace shell {

// Names of the screen scenes. Every screen change loads one of these, in single mode.
struct SceneName {
  static constexpr const char* None = "None";
  static constexpr const char* Splash = "Splash";
  static constexpr const char* Login = "Login";
  static constexpr const char* MainMenu = "MainMenu";
  static constexpr const char* Register = "Register";
  static constexpr const char* RecoverPassword = "RecoverPassword";
  // The one constant whose value is not its own name: the scene was renamed when the route
  // became a carousel, and the constant kept the name callers already used.
  static constexpr const char* Game_Totem = "Game_Totem_Swipe";
  static constexpr const char* Game_Cafe = "Game_Cafe";
  static constexpr const char* Profile = "Profile";
  static constexpr const char* Game_TotemScan = "Game_TotemScan";
  static constexpr const char* DigitalPrintsDownload = "DigitalPrintsDownload";
  static constexpr const char* StickersDownload = "StickersDownload";
};

}  // namespace shell
