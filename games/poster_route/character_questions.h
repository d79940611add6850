#pragma once

#include <vector>

class QuestionUI;

// A character's questions by route index; entry 0 (the start poster) asks nothing and is null.
struct CharacterQuestions {
  std::vector<QuestionUI*> questions;
};
