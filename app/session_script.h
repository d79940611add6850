#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A scripted play session, one command a line:
//
//   # a comment; blank lines are skipped
//   wait 1.5                                  run 1.5 s of game time
//   press Canvas/Content/EnterButton          touch the object at that path
//   type Canvas/Content/Email ana@example.com replace the field's text (rest of the line)
//   type-code Canvas/Content/Code             type the code of the newest e-mail in the outbox
//   back                                      the back key
//   screenshot login                          write login.png into the screenshots folder
//   expect-scene MainMenu                     wait until that screen is shown (fade done)
//   expect-text USUÁRIO OU SENHA INVÁLIDOS    wait until a label shows that text
//   unlock stickers:3,6                       unlock rewards directly (stickers:all, prints:2,5)
//   drag -200 40                              a mouse drag through the screen's middle, by that
//                                             many canvas units right and up (a camera's view)
//   wheel 3                                   mouse-wheel steps (positive: away from the user)
//
// Paths are object paths, optionally with a scene: "Login:Canvas/...". The expect commands
// wait up to 20 s (or the seconds given after the scene name) and fail the run otherwise.
struct ScriptCommand {
  enum class Verb {
    Wait,
    Press,
    Type,
    TypeCode,
    Back,
    Screenshot,
    ExpectScene,
    ExpectText,
    Unlock,
    Drag,
    Wheel
  };
  Verb verb = Verb::Wait;
  int line = 0;
  std::string target;  // path, screenshot name, scene name or unlock
  std::string text;    // typed or expected text
  float dx = 0;        // drag distance, or wheel steps in dx
  float dy = 0;
  double seconds = 0;  // wait time, or the expect timeout
};

class SessionScript {
 public:
  static constexpr double kDefaultTimeout = 20.0;

  // The commands, or nothing with `error` naming the first bad line.
  static std::optional<SessionScript> Parse(std::string_view text, std::string* error);

  std::vector<ScriptCommand> commands;
};

}  // namespace app
