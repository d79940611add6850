#pragma once

#include <string>
#include <vector>

// A quiz question as the writers author it: the question, its answers, which one is right and
// an optional tip.
struct QuizQuestion {
  std::string question;
  std::vector<std::string> answers;
  int correct = 0;  // index into answers
  std::string tip;  // a nudge towards the answer, read before answering; may be empty
};
