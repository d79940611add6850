#pragma once

#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace app {

// What a run of the game adds to the engine, shared by the desktop app, its headless mode and
// the play-through tests, so that all three start the same game.
namespace game_boot {

// The scene catalogue and the desktop plug-ins. The splash also carries the sound manager and
// the back-key handler (which then live for the whole run) and the start-up component of the
// endpoint registry, with the development deployment moved to `serverUrl` when one is given.
// The frame loop's owner polls the HTTP client (the harness does; the app adds it to its own
// hook). A `sceneAfterSplash` replaces
// sign-in or the menu after the splash (check it with SceneAfterSplashError first).
void Install(engine::Runtime& runtime, const std::string& serverUrl,
             const std::string& sceneAfterSplash = {});

// Why `name` cannot follow the splash (no such scene, or the splash itself), or nothing.
std::optional<std::string> SceneAfterSplashError(const std::string& name);

// Loads "Splash", the first scene of the build; false (logged) when it cannot be built.
bool LoadFirstScene(engine::Runtime& runtime);

// What a new process starts without: the data store's records, the endpoint registry, the
// HTTP client's default headers and transfers. Only a restart in the same process needs it.
void ForgetProcessState();

}  // namespace game_boot

}  // namespace app
