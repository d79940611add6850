#pragma once

#include <string>
#include <vector>

// A quiz question as the writers author it: the question, its answers and which one is right.
struct QuizQuestion {
  std::string question;
  std::vector<std::string> answers;
  int correct = 0;  // index into answers
};
