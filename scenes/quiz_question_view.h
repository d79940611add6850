#pragma once

#include <string>

#include "engine/core/color.h"

namespace engine {
class SceneObject;
}
namespace shell {
class Swipe;
}
class QuestionUI;
struct QuizQuestion;

namespace scenes {

// Who asks a quiz question and where: the host's name and colour, the poster the player has
// just scanned and the question's place in the route.
struct QuizAsker {
  std::string host;
  engine::Color color;
  int poster = 0;
  int routeIndex = 0;
  int questionsInRoute = 0;
};

// One quiz question as a two-page carousel filling `quiz`: first the question with its tip
// and a button to the answers, then the answers under the question in small type with a way
// back. A wrong answer brings the carousel back to the question, so the tip is read again.
// The carousel is returned through `carousel`.
QuestionUI& make_quiz_question(engine::SceneObject& quiz, const QuizAsker& asker,
                               const QuizQuestion& text, shell::Swipe*& carousel);

}  // namespace scenes
