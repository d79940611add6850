/*
 * Reads the route and quiz JSON into tables indexed by character, in the order of kCharacterNames,
 * and collects problems as text instead of stopping at the first. Load fetches both assets and
 * hands them to FromJson, which sizes the tables before ReadRoutes and ReadQuestions index into
 * them. Some bad entries are dropped and others are kept with an error recorded, so a filled table
 * proves nothing until errors has been looked at. CheckCatalogue is a separate step that the
 * loading does not call.
 */
#include "games/poster_route/route_data.h"

#include <algorithm>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "rewards/all_rewards.h"

const char* const RouteData::kCharacterNames[RouteData::kCharacters] = {"Morvain", "Teshko",
                                                                        "Pyrelle"};

namespace {

// The character's entry: by its "character" name, else by position.
const engine::Json* character_entry(const engine::Json& list, int c) {
  // The first entry with the name wins; a later duplicate is ignored.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list.at(i).get_string("character") == RouteData::kCharacterNames[c]) return &list.at(i);
  return nullptr;
}

}  // namespace

// Entries name the exact spot, as in "characterRoutes[Teshko].route[0]: a route starts at poster
// 1" after the asset's name.
void RouteData::Fail(std::string_view file, const std::string& entry, const std::string& why) {
  errors.push_back(std::string(file) + ", " + entry + ": " + why);
}

RouteData RouteData::Load() {
  // Without a platform both stay empty, and FromJson then reports both assets as missing.
  std::optional<engine::Json> routes, questions;
  if (engine::Platform::exists()) {
    auto& resources = engine::Platform::current().resources();
    routes = resources.load_json(kRoutesAsset);
    questions = resources.load_json(kQuestionsAsset);
  }
  RouteData data = FromJson(routes ? &*routes : nullptr, questions ? &*questions : nullptr);
  for (const auto& e : data.errors) engine::log::error("poster route data: " + e);
  return data;
}

RouteData RouteData::FromJson(const engine::Json* routes, const engine::Json* questions) {
  RouteData data;
  // Both tables get one entry per character even when an asset is missing, so indexing by
  // character stays within range.
  data.routes.characterRoutes.resize(kCharacters);
  data.questions.resize(kCharacters);
  if (routes)
    data.ReadRoutes(*routes);
  else
    data.Fail(kRoutesAsset, "file", "missing or not valid JSON");
  if (questions)
    data.ReadQuestions(*questions);
  else
    data.Fail(kQuestionsAsset, "file", "missing or not valid JSON");
  return data;
}

void RouteData::ReadRoutes(const engine::Json& json) {
  const engine::Json* list = json.find("characterRoutes");
  if (!list || !list->is_array()) {
    Fail(kRoutesAsset, "characterRoutes", "missing (a list with one route per character)");
    return;
  }
  for (int c = 0; c < kCharacters; ++c) {
    const std::string entry = std::string("characterRoutes[") + kCharacterNames[c] + "]";
    const engine::Json* item = character_entry(*list, c);
    if (!item) {
      Fail(kRoutesAsset, entry, "no route for this character");
      continue;
    }
    const engine::Json* posters = item->find("route");
    std::vector<std::int32_t> route;
    // A missing "route" list skips the loop and is reported below as having 0 posters.
    for (std::size_t i = 0; posters && i < posters->size(); ++i) {
      const auto n = posters->at(i).as_int();
      if (!n || *n < 1 || *n > 99) {
        Fail(kRoutesAsset, entry + ".route[" + std::to_string(i) + "]", "not a poster number");
        // Later posters move up when one is dropped: [1, 0, 4, 6] is kept as 1, 4, 6. The error
        // names index 1 of the JSON list, and the shortened route then fails the length check as
        // well.
        continue;
      }
      route.push_back(static_cast<std::int32_t>(*n));
    }
    // The length comes first because front() needs a route that is not empty. At most one of these
    // three errors is recorded per route, and a route longer than kRouteLength passes.
    if (route.size() < static_cast<std::size_t>(kRouteLength))
      Fail(kRoutesAsset, entry + ".route",
           "has " + std::to_string(route.size()) + " posters; a route needs " +
               std::to_string(kRouteLength));
    else if (route.front() != 1)
      Fail(kRoutesAsset, entry + ".route[0]", "a route starts at poster 1");
    else if (std::count(route.begin(), route.end(), 1) > 1)
      Fail(kRoutesAsset, entry + ".route", "poster 1 is only the start");
    // The route is stored even when a check above has failed.
    routes.characterRoutes[c] = CharacterRoute(std::move(route));
  }
}

void RouteData::ReadQuestions(const engine::Json& json) {
  const engine::Json* list = json.find("characterQuestions");
  if (!list || !list->is_array()) {
    Fail(kQuestionsAsset, "characterQuestions", "missing (a list per character)");
    return;
  }
  for (int c = 0; c < kCharacters; ++c) {
    const std::string entry = std::string("characterQuestions[") + kCharacterNames[c] + "]";
    auto& out = questions[c];
    out.resize(kRouteLength - 1);  // route indexes 0..2; 0 asks nothing
    const engine::Json* item = character_entry(*list, c);
    const engine::Json* qs = item ? item->find("questions") : nullptr;
    for (std::size_t q = 0; qs && q < qs->size(); ++q) {
      const engine::Json& j = qs->at(q);
      const std::string at = entry + ".questions[" + std::to_string(q) + "]";
      // An absent index and one that is not an integer both end up as nullopt and are refused by
      // the same test.
      const auto index = j.find("routeIndex") ? j.find("routeIndex")->as_int() : std::nullopt;
      if (!index || *index < 1 || *index > kRouteLength - 2) {
        Fail(kQuestionsAsset, at + ".routeIndex", "must be 1 or 2");
        continue;
      }
      QuizQuestion question;
      question.question = j.get_string("question");
      const engine::Json* answers = j.find("answers");
      // An answer that is not text becomes an empty string rather than being left out, so the
      // others keep the positions that "correct" counts by; the check for empty answers then
      // reports it.
      for (std::size_t a = 0; answers && a < answers->size(); ++a)
        question.answers.push_back(answers->at(a).as_string().value_or(""));
      // A missing "correct" becomes -1, which the range check below turns into an error.
      question.correct = static_cast<int>(j.get_int("correct", -1));
      question.tip = j.get_string("tip");
      // From here on faults are recorded but the question is still stored, so one pass reports
      // everything wrong with it.
      if (question.question.empty()) Fail(kQuestionsAsset, at + ".question", "is empty");
      if (question.answers.size() != 3 ||
          std::any_of(question.answers.begin(), question.answers.end(),
                      [](const std::string& a) { return a.empty(); }))
        Fail(kQuestionsAsset, at + ".answers", "needs three answers with text");
      if (question.correct < 0 || question.correct >= static_cast<int>(question.answers.size()))
        Fail(kQuestionsAsset, at + ".correct", "is not the index of one of its answers");
      // A later question with the same route index replaces the earlier one.
      out[static_cast<std::size_t>(*index)] = std::move(question);
    }
    // Slots still empty are reported one by one; a character without an entry or a "questions"
    // list gets an error for index 1 and another for index 2.
    for (int i = 1; i < kRouteLength - 1; ++i)
      if (!out[i]) Fail(kQuestionsAsset, entry, "no question for route index " + std::to_string(i));
  }
}

void RouteData::CheckCatalogue(const AllRewards& rewards, std::string_view file) {
  const std::pair<const char*, std::size_t> lists[] = {
      {"digitalPrints", rewards.digitalPrints.size()},
      {"stickers", rewards.stickers.size()},
      {"animatedStickers", rewards.animatedStickers.size()},
      {"videos", rewards.videos.size()}};
  // Index n needs n + 1 entries, so a list whose size equals kHighestRewardIndex is still one
  // short.
  for (const auto& [name, size] : lists)
    if (size <= static_cast<std::size_t>(kHighestRewardIndex))
      Fail(file, name,
           "has " + std::to_string(size) + " entries; the route's rewards need index " +
               std::to_string(kHighestRewardIndex));
}
