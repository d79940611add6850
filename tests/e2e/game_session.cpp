/*
 * Runs the whole game inside a test: a temporary folder, a reference server, silent audio, the
 * harness and a UI driver, built in that order and taken down in reverse. Boot points the game at
 * the server and loads the first scene; the constructor and Restart share it, so a restarted game
 * meets the same server and data with its process state emptied. The waiting helpers advance the
 * harness until a condition holds or time runs out, and Play hands a parsed script to a
 * ScriptRunner on the same harness and driver.
 */
#include "tests/e2e/game_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "app/game_boot.h"
#include "app/recovery_mail.h"
#include "app/run_until.h"
#include "app/script_runner.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/frame_checks.h"

namespace {

const char* const kNotificationClose =
    "Modal_Notification:ModalCanvas/SafeArea/Content/Panel/CloseButton";

}  // namespace

GameSession::GameSession() {
  root = engine::testing::make_temp_dir("e2e-game");
  screenshots = engine::testing::UiDriver::screenshot_path("e2e");
  std::filesystem::create_directories(root / "game");
  log_file = LogFile();

  std::string error;
  app::ReferenceServer::Options options;
  options.data_dir = root / "game" / "account-server";
  options.hash_cost = "minimal";  // the tests' own cost: argon2id at its lowest setting
  server = app::ReferenceServer::Start(options, &error);
  // Recorded without stopping, since ASSERT cannot be used in a constructor; tests check `server`
  // themselves before going on.
  if (!server) ADD_FAILURE() << "the reference server did not start: " << error;

  engine::AudioSystemConfig silent;
  silent.backend = engine::AudioBackendKind::Silent;
  audio = std::make_unique<engine::AudioSystem>(silent);

  engine::testing::HarnessOptions harness_options;
  harness_options.data_dir = root / "game";
  harness = std::make_unique<engine::testing::Harness>(harness_options);
  Boot();
}

GameSession::~GameSession() {
  // The driver is built on the harness, and the harness's frame hook holds a raw pointer to the
  // audio, so each goes before what it uses.
  driver.reset();
  harness.reset();
  audio.reset();
  app::game_boot::ForgetProcessState();
  server.reset();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

const std::filesystem::path& GameSession::LogFile() {
  // The desktop app keeps a log file; so does this process (one for all its sessions, since
  // the log cannot let go of a file), so that it can be scanned for secrets.
  static const std::filesystem::path file = [] {
    // This folder lies outside `root`, so a search of `root` does not cover the log and it has to
    // be scanned separately.
    auto dir = engine::testing::make_temp_dir("e2e-log");
    auto path = dir / "game.log";
    engine::log::set_file(path.string());
    return path;
  }();
  return file;
}

void GameSession::Boot() {
  app::game_boot::ForgetProcessState();
  engine::Runtime* runtime = &harness->runtime();
  engine::AudioSystem* sound = audio.get();
  runtime->add_frame_hook(engine::FramePhase::BeforeUpdate,
                          [runtime, sound] { sound->update(runtime->time().unscaled_delta()); });
  app::game_boot::Install(harness->runtime(), server ? server->url() : "http://127.0.0.1:9");
  driver = std::make_unique<engine::testing::UiDriver>(*harness);
  app::game_boot::LoadFirstScene(harness->runtime());
}

// The driver goes before the harness state it was built on, and Boot makes a new one. Component
// pointers fetched before a restart must be looked up again.
void GameSession::Restart() {
  driver.reset();
  harness->restart();
  Boot();
}

bool GameSession::Until(const std::function<bool()>& done, double seconds) {
  return app::run_until(*harness, done, seconds);
}

bool GameSession::ShowsScene(const std::string& scene) {
  return Until([&] { return app::ScriptRunner::SceneShown(scene); });
}

bool GameSession::ShowsText(const std::string& text) {
  return Until([&] { return app::ScriptRunner::TextShown(text); });
}

bool GameSession::Press(const std::string& path) {
  // A button that is still fading in, or a modal still animating, is not yet pressable.
  harness->advance_seconds(0.1);
  return driver->press(path);
}

bool GameSession::Type(const std::string& path, const std::string& text) {
  return driver->type(path, text);
}

bool GameSession::DismissNotification() {
  // The panel takes half a second to scale in; a press lands once it is there.
  harness->advance_seconds(0.6);
  // False means either that the press did not land or that the modal was still loaded when Until's
  // default 20 seconds ran out.
  if (!driver->press(kNotificationClose)) return false;
  return Until([&] { return !harness->scenes().is_loaded("Modal_Notification"); });
}

bool GameSession::Screenshot(const std::string& name, double settle) {
  if (settle > 0) harness->advance_seconds(settle);
  std::filesystem::create_directories(screenshots);
  if (!driver->screenshot(screenshots / (name + ".png"))) return false;
  return !engine::testing::is_blank(driver->renderer().pixels());
}

std::string GameSession::LatestCode() const {
  return app::recovery_mail::LatestCode(server->outbox()).value_or("");
}

std::optional<app::SessionScript> GameSession::LoadScript(const std::string& relative_path) {
  const char* source = std::getenv("GAME_SOURCE_ROOT");
  // The path is taken from GAME_SOURCE_ROOT, or from the working directory when that is unset.
  std::ifstream in(std::filesystem::path(source ? source : ".") / relative_path);
  if (!in) {
    ADD_FAILURE() << "cannot read " << relative_path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto script = app::SessionScript::Parse(text.str(), &error);
  if (!script) ADD_FAILURE() << relative_path << ": " << error;
  return script;
}

bool GameSession::Play(const app::SessionScript& script, const std::string& folder,
                       int* screenshots_written) {
  app::ScriptRunner runner(*harness, *driver, screenshots / folder, server->outbox());
  const bool ok = runner.Run(script);
  // Filled in even when the script failed, so the caller can still see how many were written.
  if (screenshots_written) *screenshots_written = runner.screenshots_written();
  return ok;
}
