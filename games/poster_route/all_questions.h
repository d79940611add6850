#pragma once

#include <vector>

#include "games/poster_route/character_questions.h"

// The quiz questions of every character, by character number.
struct AllQuestions {
  std::vector<CharacterQuestions> characterQuestions;
};
