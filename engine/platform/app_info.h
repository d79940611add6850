#pragma once

#include <string>

namespace engine {

// What the running build knows about itself.
class AppInfo {
 public:
  AppInfo() = default;
  explicit AppInfo(bool development) : development_(development) {}

  // The project version the build was configured with, e.g. "0.1.0".
  std::string version() const;

  // True in a developer run (the desktop app's flag), the counterpart of running inside an editor.
  bool is_development() const { return development_; }
  void set_development(bool development) { development_ = development; }

 private:
  bool development_ = false;
};

}  // namespace engine
