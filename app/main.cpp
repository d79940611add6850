// The desktop game: a portrait window (mouse as touch, Esc as back), or a headless run on a
// simulated clock that can keep its frames as PNG files.
#include <cstdio>
#include <string>

#include "app/app_options.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  app::AppOptions options;
  const std::string program = argc > 0 ? argv[0] : "game";
  if (auto error = app::parse_options(argc, argv, options)) {
    std::fprintf(stderr, "%s\nRun with --help for the options.\n", error->c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", app::usage(program).c_str());
    return 0;
  }
  if (options.version) {
    std::printf("%s", app::version_line(program).c_str());
    return 0;
  }
  app::GameApp game(std::move(options));
  return game.run();
}
