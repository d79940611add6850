#pragma once

#include <filesystem>
#include <string>

#include "app/session_script.h"

namespace engine::testing {
class Harness;
class UiDriver;
}  // namespace engine::testing

namespace app {

// Plays a session script on a headless run: touches go through the real input path, so a
// covered or disabled button fails the command just as it would stop a player.
class ScriptRunner {
 public:
  ScriptRunner(engine::testing::Harness& harness, engine::testing::UiDriver& driver,
               std::filesystem::path screenshots, std::filesystem::path outbox);

  // Runs every command; false (with an error line naming the script line) at the first one
  // that fails.
  bool Run(const SessionScript& script);
  bool Run(const ScriptCommand& command);

  // Whether a label in a live scene shows `text` (as a part of its own), drawn at least half
  // opaque.
  static bool TextShown(const std::string& text);
  // The active scene is `scene` and the fade overlay has fully cleared.
  static bool SceneShown(const std::string& scene);

  int screenshots_written() const { return screenshots_written_; }

 private:
  bool Fail(const ScriptCommand& command, const std::string& why) const;
  bool Type(const ScriptCommand& command, const std::string& text);

  engine::testing::Harness& harness_;
  engine::testing::UiDriver& driver_;
  std::filesystem::path screenshots_;
  std::filesystem::path outbox_;
  int screenshots_written_ = 0;
};

}  // namespace app
