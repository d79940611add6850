/*
 * Checks how the route and question tables are read and how their faults are reported. JSON text
 * goes through RouteData::FromJson, which collects messages in errors instead of stopping the
 * test, and CheckCatalogue adds to the same list once the tables are loaded. The broken cases
 * spoil one table at a time and look for a message naming the file or entry at fault.
 */
#include "games/poster_route/route_data.h"

#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "engine/testing/harness.h"
#include "rewards/all_rewards.h"

namespace {

// The result is dereferenced unchecked, so the text must be valid JSON; the faults under test lie
// in the content, not in the syntax.
engine::Json parse(const char* text) {
  return *engine::Json::parse(text);
}

// Each route has four posters, starts at 1 and ends at 8. The cases that break the questions use
// it, so that the routes add no errors of their own.
const char* kGoodRoutes = R"({"characterRoutes": [
  {"character": "Morvain", "route": [1, 7, 5, 8]},
  {"character": "Teshko", "route": [1, 3, 6, 8]},
  {"character": "Pyrelle", "route": [1, 2, 4, 8]}]})";

// Only Pyrelle's questions vary; the other two characters get a valid pair for route indices 1 and
// 2. The argument is pasted in as it is, so it must be the text of a whole JSON array.
std::string questions_with(const char* pyrelle) {
  const std::string two =
      R"([{"routeIndex": 1, "question": "Q1?", "answers": ["a", "b", "c"], "correct": 0},
          {"routeIndex": 2, "question": "Q2?", "answers": ["a", "b", "c"], "correct": 2}])";
  return R"({"characterQuestions": [{"character": "Morvain", "questions": )" + two +
         R"(}, {"character": "Teshko", "questions": )" + two +
         R"(}, {"character": "Pyrelle", "questions": )" + pyrelle + "}]}";
}

TEST(RouteData, TheShippedRoutesAndQuestionsLoadWithoutErrors) {
  engine::testing::Harness harness;
  RouteData data = RouteData::Load();
  // Runs before ok() is read, so a reward catalogue that is too short fails this test as well.
  data.CheckCatalogue(*AllRewards::Load());
  EXPECT_TRUE(data.ok()) << (data.errors.empty() ? "" : data.errors.front());
  // Stops here if the count is wrong, since the lines below index the routes directly.
  ASSERT_EQ(data.routes.characterRoutes.size(), 3u);
  EXPECT_EQ(data.routes.characterRoutes[0].route, (std::vector<std::int32_t>{1, 7, 5, 8}));
  EXPECT_EQ(data.routes.characterRoutes[1].route, (std::vector<std::int32_t>{1, 3, 6, 8}));
  EXPECT_EQ(data.routes.characterRoutes[2].route, (std::vector<std::int32_t>{1, 2, 4, 8}));
  for (int c = 0; c < 3; ++c) {
    // Questions are stored by route index. The starting poster, index 0, has none, while 1 and 2
    // each need one.
    EXPECT_FALSE(data.questions[c][0].has_value());
    for (int i = 1; i <= 2; ++i) {
      ASSERT_TRUE(data.questions[c][i].has_value()) << c << " " << i;
      EXPECT_EQ(data.questions[c][i]->answers.size(), 3u);
    }
  }
}

// One table with a single fault, and the text its error must contain; the other table of the case
// is valid.
struct BrokenCase {
  const char* what;
  const char* routes;  // null: the file is missing
  std::string questions;
  const char* error;  // a fragment of the expected error
};

TEST(RouteData, ShortOrMalformedTablesAreErrorsNamingFileAndEntry) {
  const std::string good = questions_with(
      R"([{"routeIndex": 1, "question": "Q?", "answers": ["a", "b", "c"], "correct": 1},
          {"routeIndex": 2, "question": "Q?", "answers": ["a", "b", "c"], "correct": 1}])");
  // Each entry breaks one rule only. With two answers, correct is 1 and still in range, so just
  // the number of answers is wrong; with three answers the valid values are 0 to 2, so 3 is the
  // first one outside.
  const BrokenCase cases[] = {
      {"short route",
       R"({"characterRoutes": [{"character": "Morvain", "route": [1, 7, 5]},
          {"character": "Teshko", "route": [1, 3, 6, 8]},
          {"character": "Pyrelle", "route": [1, 2, 4, 8]}]})",
       good, "poster_route/routes.json, characterRoutes[Morvain].route: has 3 posters"},
      {"not starting at 1",
       R"({"characterRoutes": [{"character": "Morvain", "route": [1, 7, 5, 8]},
          {"character": "Teshko", "route": [3, 1, 6, 8]},
          {"character": "Pyrelle", "route": [1, 2, 4, 8]}]})",
       good, "characterRoutes[Teshko].route[0]: a route starts at poster 1"},
      {"missing character",
       R"({"characterRoutes": [{"character": "Morvain", "route": [1, 7, 5, 8]},
          {"character": "Teshko", "route": [1, 3, 6, 8]}]})",
       good, "characterRoutes[Pyrelle]: no route"},
      {"missing file", nullptr, good, "poster_route/routes.json, file: missing"},
      {"missing question", kGoodRoutes,
       questions_with(
           R"([{"routeIndex": 1, "question": "Q?", "answers": ["a", "b", "c"], "correct": 1}])"),
       "poster_route/questions.json, characterQuestions[Pyrelle]: no question for route index 2"},
      {"two answers", kGoodRoutes,
       questions_with(
           R"([{"routeIndex": 1, "question": "Q?", "answers": ["a", "b"], "correct": 1},
               {"routeIndex": 2, "question": "Q?", "answers": ["a", "b", "c"], "correct": 1}])"),
       "characterQuestions[Pyrelle].questions[0].answers: needs three answers"},
      {"correct out of range", kGoodRoutes,
       questions_with(
           R"([{"routeIndex": 1, "question": "Q?", "answers": ["a", "b", "c"], "correct": 3},
               {"routeIndex": 2, "question": "Q?", "answers": ["a", "b", "c"], "correct": 1}])"),
       "characterQuestions[Pyrelle].questions[0].correct"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Holds the parsed routes for as long as FromJson is given a pointer to them. It stays empty
    // for the missing file, which is passed as null.
    std::optional<engine::Json> routes;
    if (c.routes) routes = parse(c.routes);
    const engine::Json questions = *engine::Json::parse(c.questions);
    const RouteData data = RouteData::FromJson(routes ? &*routes : nullptr, &questions);
    // Must stop the test on failure, because the message below reads the first error and there
    // would be none.
    ASSERT_FALSE(data.ok());
    bool found = false;
    // Any of the errors may match, so a fault that causes further messages still passes.
    for (const auto& e : data.errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << data.errors.front();
  }
}

TEST(RouteData, ACatalogueTooShortForTheRewardTableIsAnError) {
  const engine::Json routes = parse(kGoodRoutes);
  const engine::Json questions = *engine::Json::parse(questions_with(
      R"([{"routeIndex": 1, "question": "Q?", "answers": ["a", "b", "c"], "correct": 1},
          {"routeIndex": 2, "question": "Q?", "answers": ["a", "b", "c"], "correct": 1}])"));
  RouteData data = RouteData::FromJson(&routes, &questions);
  // The tables alone give no error, so whatever is found afterwards comes from the catalogue
  // check.
  ASSERT_TRUE(data.ok());
  AllRewards rewards;
  // Nine entries reach index 8, the highest one needed here. digitalPrints gets eight, whose last
  // index is 7, so it alone is one short.
  rewards.stickers.resize(9);
  rewards.animatedStickers.resize(9);
  rewards.videos.resize(9);
  rewards.digitalPrints.resize(8);
  data.CheckCatalogue(rewards);
  // Exactly one error also shows that the three lists of nine are accepted, and it guards the
  // access to errors[0].
  ASSERT_EQ(data.errors.size(), 1u);
  EXPECT_EQ(data.errors[0],
            "rewards/all_rewards.json, digitalPrints: has 8 entries; the route's rewards need "
            "index 8");
}

}  // namespace
