#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/reference_server.h"
#include "app/session_script.h"
#include "engine/audio/audio_system.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"

// The whole game on the headless harness, against the reference server started on a free
// loopback port, with the data folders of both in one temporary folder.
class GameSession {
 public:
  GameSession();
  ~GameSession();

  // Stops the game as a closed app would and starts it again on the same data: the static
  // stores of the process are emptied as a new process would find them.
  void Restart();
  void StopServer() { server->Stop(); }

  // Frames until `done` or `seconds` of real time; requests in flight are waited on.
  bool Until(const std::function<bool()>& done, double seconds = 20);
  bool ShowsScene(const std::string& scene);
  bool ShowsText(const std::string& text);
  bool Press(const std::string& path);
  bool Type(const std::string& path, const std::string& text);
  // Closes the notification modal with its button and waits until it has gone.
  bool DismissNotification();
  // Writes <screenshots>/<name>.png; false when it could not be written or came out blank.
  // `settle` runs that much game time first (a modal's panel takes half a second to open).
  bool Screenshot(const std::string& name, double settle = 0);
  // The code of the newest e-mail in the server's outbox.
  std::string LatestCode() const;

  static const std::filesystem::path& LogFile();
  // A session script of the source tree ("app/sessions/NAME.session"), read and parsed; nothing
  // (with a test failure naming why) when it cannot be.
  static std::optional<app::SessionScript> LoadScript(const std::string& relative_path);
  // Plays `script` on this game, its screenshots into screenshots/<folder>.
  bool Play(const app::SessionScript& script, const std::string& folder,
            int* screenshots = nullptr);

  std::filesystem::path root;
  std::filesystem::path screenshots;
  std::filesystem::path log_file;
  std::unique_ptr<app::ReferenceServer> server;
  // Silent, as in the headless game; made before the scenes and dropped after them.
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::testing::Harness> harness;
  std::unique_ptr<engine::testing::UiDriver> driver;

 private:
  void Boot();
};
