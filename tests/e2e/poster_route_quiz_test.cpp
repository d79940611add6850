#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "games/poster_route/totem_controller.h"
#include "shell/modal_name.h"
#include "shell/swipe.h"
#include "tests/e2e/poster_route_fixture.h"

namespace poster_route_test {
namespace {

// Every quiz question of every route, with the poster that asks it.
struct QuestionCase {
  const char* character;
  int number;
  int routeIndex;
  int poster;
};

const QuestionCase kQuestions[] = {
    {"Morvain", 0, 1, 7}, {"Morvain", 0, 2, 5}, {"Teshko", 1, 1, 3},
    {"Teshko", 1, 2, 6},  {"Pyrelle", 2, 1, 2}, {"Pyrelle", 2, 2, 4},
};

class QuizCarouselTest : public PosterRouteTest {
 protected:
  // Opens the route at `q`'s poster and scans it at once (a development run's scan button).
  void OpenQuestion(const QuestionCase& q) {
    harness.platform().settings().set_int(TotemController::kCurrentCharacterKey, q.number);
    harness.platform().settings().set_int(TotemController::QuestionsKey(q.number), q.routeIndex);
    harness.platform().app().set_development(true);
    OpenRoute();
    ASSERT_TRUE(ShowsScreen("GoToPoster"));
    ASSERT_TRUE(Press(kScreens + "GoToPoster/Panel/OpenScanButton"));
    ASSERT_TRUE(ShowsScreen("Quiz"));
  }
  TotemController& Controller() {
    return *harness.component<TotemController>("Game_Totem_Swipe:TotemCanvas");
  }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = harness.find(path);
    return o && o->active_in_hierarchy();
  }
};

TEST_F(QuizCarouselTest, EveryQuestionIsACarouselThatAWrongAnswerSlidesBackToTheQuestion) {
  for (const QuestionCase& q : kQuestions) {
    SCOPED_TRACE(std::string(q.character) + "-" + std::to_string(q.routeIndex));
    OpenQuestion(q);
    const std::size_t rewardsBefore = rewardsShown.size();
    const std::string pages = QuestionPath(q.character, q.routeIndex) + "/Carousel/Pages/";
    shell::Swipe* swipe = QuizCarousel(q.character, q.routeIndex);
    ASSERT_NE(swipe, nullptr);
    // The route hands every question's carousel to the rules.
    const auto& swipes = Controller().quizSwipes;
    EXPECT_EQ(swipes.size(), 6u);
    EXPECT_NE(std::find(swipes.begin(), swipes.end(), swipe), swipes.end());
    EXPECT_EQ(harness.component<engine::Label>(pages + "Question/Panel/Badge/Symbol")->text(),
              std::to_string(q.poster));
    auto* tip = harness.component<engine::Label>(pages + "Question/Panel/Tip/Text");
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->text().empty());
    ASSERT_TRUE(CarouselRestsOn(q.character, q.routeIndex, 0));
    if (q.number == 1 && q.routeIndex == 1) {
      EXPECT_TRUE(Screenshot("route_quiz_question_page"));
    }

    Answer(q.character, q.routeIndex, CorrectAnswer(q.character, q.routeIndex) % 3 + 1);
    if (q.number == 1 && q.routeIndex == 1) {
      ASSERT_TRUE(Until([&] { return !opened().empty(); }));
      step(40);
      EXPECT_TRUE(Screenshot("route_quiz_wrong_answer"));
    }
    // The modal covers the answers page until it is closed.
    EXPECT_TRUE(CarouselRestsOn(q.character, q.routeIndex, 1));
    CloseModal(shell::ModalName::Modal_WrongAnswer);

    // It slides back, it does not jump; then it rests on the question, the way to the answers
    // shown again and the way back hidden, with the question still open.
    harness.advance_seconds(0.15);
    const float midway = swipe->scrollRect->horizontal_normalized_position();
    EXPECT_GT(midway, 0.02f);
    EXPECT_LT(midway, 0.98f);
    ASSERT_TRUE(Until([&] { return CarouselRestsOn(q.character, q.routeIndex, 0); }, 30));
    step();
    EXPECT_TRUE(Shown(pages + "Question/Panel/AnswersButton"));
    EXPECT_FALSE(Shown(pages + "Answers/Panel/QuestionButton"));
    EXPECT_TRUE(Shown(QuestionPath(q.character, q.routeIndex)));
    for (shell::Swipe* s : swipes)
      EXPECT_EQ(s->currentScreenIndex, s->initialScreenIndex) << s->object().parent()->name();
    EXPECT_EQ(Stored(TotemController::QuestionsKey(q.number)), q.routeIndex);
    EXPECT_EQ(rewardsShown.size(), rewardsBefore);

    // And the player can turn to the answers again and get it right.
    Answer(q.character, q.routeIndex, CorrectAnswer(q.character, q.routeIndex));
    ASSERT_TRUE(Until([&] { return rewardsShown.size() > rewardsBefore; }));
    CloseModal(shell::ModalName::Modal_Reward);
    EXPECT_EQ(Stored(TotemController::QuestionsKey(q.number)), q.routeIndex + 1);
  }
}

TEST_F(QuizCarouselTest, TheAnswersPageLeadsBackToTheQuestionAndADragTurnsThePages) {
  OpenQuestion(kQuestions[0]);
  const std::string pages = QuestionPath("Morvain", 1) + "/Carousel/Pages/";
  ASSERT_TRUE(Press(pages + "Question/Panel/AnswersButton"));
  ASSERT_TRUE(Until([&] { return CarouselRestsOn("Morvain", 1, 1); }, 30));
  EXPECT_TRUE(Screenshot("route_quiz_answers_page"));
  ASSERT_TRUE(Press(pages + "Answers/Panel/QuestionButton"));
  ASSERT_TRUE(Until([&] { return CarouselRestsOn("Morvain", 1, 0); }, 30));

  // A player's flick to the left turns to the answers as well.
  ui->drag({900, 1100}, {300, 1100}, 6);
  ASSERT_TRUE(Until([&] { return CarouselRestsOn("Morvain", 1, 1); }, 60));
}

}  // namespace
}  // namespace poster_route_test
