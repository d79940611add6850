/*
 * Checks the route's screen switches, character highlight, message and scan handling at counted
 * frames. Before each RouteScreensTest the route is opened and left on GoToPoster; the tests then
 * call TotemUI directly or press buttons, step a fixed number of frames and compare alphas, stored
 * values or the current scene. The last test uses the plain fixture instead, because it must
 * replace the route's builder before the route is opened.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "foundation/data_controller.h"
#include "games/poster_route/scan_data.h"
#include "games/poster_route/totem_controller.h"
#include "games/poster_route/totem_ui.h"
#include "scenes/poster_route_screen.h"
#include "shell/modal_name.h"
#include "shell/scene_name.h"
#include "tests/e2e/poster_route_fixture.h"

namespace poster_route_test {
namespace {

// The route screens' switches and highlights, frame by frame on the simulated clock.
class RouteScreensTest : public PosterRouteTest {
 protected:
  void SetUp() override {
    OpenRoute();
    ASSERT_TRUE(ShowsScreen("GoToPoster"));
    // Borrowed from the route scene, so it can be fetched only once that scene has loaded.
    ui_ = harness.component<TotemUI>("Game_Totem_Swipe:TotemCanvas");
    ASSERT_NE(ui_, nullptr);
  }
  engine::CanvasGroup* Group(const std::string& screen) {
    return harness.component<engine::CanvasGroup>(kScreens + screen);
  }
  // Asks all four screens, since during a switch neither the old one, the new one nor a bystander
  // may take a press.
  bool AnyTakesTouches() {
    for (const char* s : {"SelectCharacter", "GoToPoster", "Quiz", "Scanner"})
      if (Group(s)->blocks_touches()) return true;
    return false;
  }
  TotemUI* ui_ = nullptr;
};

TEST_F(RouteScreensTest, ASwitchFadesEverythingOutThenTheNewScreenIn) {
  ui_->SelectScreen(TotemScreen::Quiz, false);
  for (int f = 0; f < 29; ++f) {
    step();
    ASSERT_FALSE(AnyTakesTouches()) << "frame " << f;
  }
  // 31 frames in, just past the turn: the old screen is all but gone and the new one has barely
  // begun.
  step(2);
  EXPECT_LT(Group("GoToPoster")->alpha(), 0.05f);
  EXPECT_LT(Group("Quiz")->alpha(), 0.1f);
  // 62 frames in, enough for two halves of about 30 each, so the alphas must have reached their
  // exact end values.
  step(31);
  EXPECT_FLOAT_EQ(Group("Quiz")->alpha(), 1.0f);
  EXPECT_TRUE(Group("Quiz")->blocks_touches());
  EXPECT_FLOAT_EQ(Group("GoToPoster")->alpha(), 0.0f);

  // Immediate: after the routine's one-frame wait, shown with no fade.
  ui_->SelectScreen(TotemScreen::GoToPoster, true);
  step(2);
  EXPECT_FLOAT_EQ(Group("GoToPoster")->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(Group("Quiz")->alpha(), 0.0f);
  EXPECT_FALSE(Group("Quiz")->blocks_touches());
}

TEST_F(RouteScreensTest, OnlyTheLastOfTwoQuickSwitchesEndsVisible) {
  ui_->SelectScreen(TotemScreen::Quiz, false);
  // Ten frames fall inside the first switch's fade-out, so the second call interrupts it before
  // Quiz has begun to show.
  step(10);
  ui_->SelectScreen(TotemScreen::SelectCharacter, false);
  // Longer than one whole switch counted from the second call; if the first were still running,
  // Quiz would have come up by now.
  step(70);
  EXPECT_FLOAT_EQ(Group("SelectCharacter")->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(Group("Quiz")->alpha(), 0.0f);
  EXPECT_FALSE(Group("Quiz")->blocks_touches());
}

TEST_F(RouteScreensTest, TheScannerScreenFadesTheBackgroundOut) {
  auto* background =
      harness.component<engine::CanvasGroup>("Game_Totem_Swipe:TotemCanvas/Background");
  ASSERT_NE(background, nullptr);
  ui_->SelectScreen(TotemScreen::Scanner, false);
  step(29);  // the fade-out half: the background stays
  EXPECT_FLOAT_EQ(background->alpha(), 1.0f);
  // 62 frames in all, so the second half is over: the background leaves while the scanner comes
  // in.
  step(33);
  EXPECT_FLOAT_EQ(background->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(Group("Scanner")->alpha(), 1.0f);
}

TEST_F(RouteScreensTest, ChoosingTeshkoMovesTheHighlightOverAThirdOfASecond) {
  ui_->SelectScreen(TotemScreen::SelectCharacter, true);
  ASSERT_TRUE(ShowsScreen("SelectCharacter"));
  const std::string select = kScreens + "SelectCharacter/";
  auto highlight = [&](const char* who) {
    return harness.component<engine::Image>(select + who + "/Highlight")->color.a;
  };
  auto content = [&](const char* who) {
    return harness.component<engine::CanvasGroup>(select + who + "/Card")->alpha();
  };
  // Morvain is highlighted before anything is pressed, so the move has a definite start.
  EXPECT_FLOAT_EQ(highlight("Morvain"), 1.0f);
  EXPECT_FLOAT_EQ(content("Teshko"), TotemUI::kDimmedAlpha);
  ASSERT_TRUE(Press(select + "Teshko"));
  step(9);  // halfway
  EXPECT_GT(highlight("Morvain"), 0.05f);
  EXPECT_LT(highlight("Morvain"), 0.95f);
  // With the frame stepped by Press this makes 1 + 9 + 12 = 22, just past the end of a move that
  // is halfway at about 10.
  step(12);
  EXPECT_FLOAT_EQ(highlight("Morvain"), 0.0f);
  EXPECT_FLOAT_EQ(content("Morvain"), TotemUI::kDimmedAlpha);
  EXPECT_FLOAT_EQ(highlight("Teshko"), 1.0f);
  EXPECT_FLOAT_EQ(content("Teshko"), 1.0f);
  // Pressing the card stores the choice, with no confirmation yet. Teshko is number 1, which also
  // gives the "1-Questions" key.
  EXPECT_EQ(Stored("CurrentCharacter"), 1);
  EXPECT_EQ(Stored("1-Questions"), 0);
}

TEST_F(RouteScreensTest, TheMessageNamesThePoster) {
  ui_->SetTextboxMessage(7);
  // Read without a step in between, so the call itself must have set the text.
  EXPECT_EQ(Message(), "Vá ao poster número 7");
}

TEST_F(RouteScreensTest, InADevelopmentRunTheScanButtonJudgesTheExpectedPosterAtOnce) {
  harness.platform().app().set_development(true);
  ASSERT_TRUE(Press(kScreens + "GoToPoster/Panel/OpenScanButton"));
  // No character is chosen yet, so accepting the expected poster leads to the character screen.
  ASSERT_TRUE(ShowsScreen("SelectCharacter"));
  EXPECT_EQ(first_scene(), shell::SceneName::Game_Totem);  // no scanner was loaded
}

TEST_F(RouteScreensTest, OfTwoPostersTrackedInOneReportTheFirstIsTaken) {
  ASSERT_TRUE(Press(kScreens + "GoToPoster/Panel/OpenScanButton"));
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_TotemScan; }));
  // Both posters are shown with no frame between them, so they land in one report. The higher
  // number goes first, so that taking the first one shown would give 5 and fail the check.
  scripted->show("5", {{0, 0, 1}, {}});
  scripted->show("3", {{0.2f, 0, 1}, {}});
  // Stops while the result is still in the store, before the route scene comes back and takes it.
  ASSERT_TRUE(Until([&] { return Tavrix::DataController::Exist<ScanData>(); }));
  EXPECT_EQ(Tavrix::DataController::Get<ScanData>().totemNumber, 3);  // library order
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_Totem; }));
  step(45);
  EXPECT_FALSE(Tavrix::DataController::Exist<ScanData>());  // taken once, by the route
  // A fresh route expects poster 1, so 3 is judged wrong.
  EXPECT_EQ(NotificationText(), "PÔSTER INCORRETO!");
}

}  // namespace
}  // namespace poster_route_test

namespace poster_route_test {
namespace {

// Authored tables that fail their load-time checks: the route never starts, the player is told
// and led back to the menu, and the log names the file and the entry.
TEST_F(PosterRouteTest, ARouteWhoseDataFailedItsChecksIsNeverStarted) {
  const std::string why = "poster_route/routes.json, characterRoutes[Teshko].route: has 3 posters";
  // Builds the real screen and then plants the error in its controller, so everything but the
  // failed check is the genuine scene. It must be registered before OpenRoute, which is what runs
  // the builder.
  harness.scenes().register_builder(shell::SceneName::Game_Totem, [why](engine::Scene& scene) {
    scenes::build_poster_route_screen(scene);
    for (const auto& root : scene.roots())
      if (auto* controller = root->get_component<TotemController>()) controller->dataErrors = {why};
  });
  // Begins capturing before the route opens, since the error is logged while it starts up.
  engine::log::LogCapture log;
  OpenRoute();
  // OpenRoute itself still succeeds, because the scene does load; the refusal shows in the
  // notification.
  EXPECT_EQ(NotificationText(), "NÃO FOI POSSÍVEL CARREGAR A ROTA. TENTE NOVAMENTE MAIS TARDE.");
  EXPECT_TRUE(log.contains("poster route data: " + why));
  CloseModal(shell::ModalName::Modal_Notification);
  ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::MainMenu; }));
  // Nothing of the route was saved, so a later visit does not find it half begun.
  EXPECT_FALSE(HasKey("CurrentCharacter"));
}

}  // namespace
}  // namespace poster_route_test
