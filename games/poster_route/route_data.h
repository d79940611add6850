#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/poster_route/all_route.h"
#include "games/poster_route/quiz_question.h"

namespace engine {
class Json;
}
class AllRewards;

// The poster route's authored tables, read from the data assets "poster_route/routes.json"
// and "poster_route/questions.json", with every check the rules rely on made at load time: a
// short route, a route not starting at poster 1 (or visiting it again), a missing question or
// a catalogue too short for the reward table is an error naming the file and the entry, so a
// broken table never stops a game halfway.
class RouteData {
 public:
  static constexpr const char* kRoutesAsset = "poster_route/routes.json";
  static constexpr const char* kQuestionsAsset = "poster_route/questions.json";
  static constexpr int kCharacters = 3;
  static constexpr int kRouteLength = 4;
  static constexpr int kHighestRewardIndex = 8;
  static const char* const kCharacterNames[kCharacters];

  AllRoute routes;
  // questions[c][i]: character c's question at route index i; index 0 (the start) asks none.
  std::vector<std::vector<std::optional<QuizQuestion>>> questions;
  std::vector<std::string> errors;

  bool ok() const { return errors.empty(); }

  // Reads both assets through the platform's resources.
  static RouteData Load();
  // `routes` or `questions` null: that file is missing.
  static RouteData FromJson(const engine::Json* routes, const engine::Json* questions);
  // Adds an error for each catalogue list too short for the reward table.
  void CheckCatalogue(const AllRewards& rewards,
                      std::string_view file = "rewards/all_rewards.json");

 private:
  void ReadRoutes(const engine::Json& json);
  void ReadQuestions(const engine::Json& json);
  void Fail(std::string_view file, const std::string& entry, const std::string& why);
};
