/*
 * Drives modal controllers through open and close events and checks which events they take, how
 * panel and backdrop animate, and when callbacks run. Some tests load a scene directly and notify
 * the bus themselves, so a controller is watched without ModalManager in between. The others open
 * real modals through the manager, read their widgets, click their buttons and wait for the close.
 * Time passes only through stepped frames: what an event changes at once is checked before the
 * next step, and a finished panel animation after about 31 frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/data_controller.h"
#include "foundation/data_event.h"
#include "scenes/style.h"
#include "shell/close_modal_background_struct.h"
#include "shell/close_modal_struct.h"
#include "shell/modal_controller.h"
#include "shell/modal_manager.h"
#include "shell/notification.h"
#include "shell/open_modal_background_struct.h"
#include "shell/open_modal_struct.h"
#include "tests/shell/modal_fixture.h"

namespace shell_test {
namespace {

using Tavrix::DataController;
using Tavrix::DataEvent;

class ModalControllerTest : public ModalTest {
 protected:
  // A probe modal scene (no manager involved): the events are sent straight on the bus.
  shell::ModalController& probe() {
    harness.scenes().load_now("TwoCanvasModal", engine::LoadMode::Additive);
    return *harness.component<shell::ModalController>("TwoCanvasModal:First");
  }
  engine::SceneObject& panel() { return *harness.find("TwoCanvasModal:First/Panel"); }
  // Opens the notification modal, its close callback counting into `closed`; its button.
  engine::Button* open_notification(int& closed) {
    auto open = std::make_shared<bool>(false);
    shell::ModalManager::OpenModal(
        "Modal_Notification", true, [open] { *open = true; }, [&closed] { ++closed; });
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns a pointer. Callers check the result for null instead.
    EXPECT_TRUE(harness.advance_until([&] { return *open; }, 200));
    return harness.component<engine::Button>(
        "Modal_Notification:ModalCanvas/SafeArea/Content/Panel/CloseButton");
  }
};

// A controller holding "None" takes any open, while one holding a name takes only opens and closes
// for that same name. In the first row the open turns "None" into "Modal_Loading"; the name is
// then set back to "None", and the close for "Modal_Loading" is ignored because the names differ.
TEST_F(ModalControllerTest, TheNameHeldDecidesWhichEventsAreTaken) {
  struct Case {
    const char* held;
    const char* event;
    bool opens;
    bool closes;
  };
  for (const Case c :
       {Case{"None", "Modal_Loading", true, false}, Case{"None", "Modal_Reward", true, false},
        Case{"Modal_Loading", "Modal_Loading", true, true},
        Case{"Modal_Loading", "Modal_Notification", false, false}}) {
    SCOPED_TRACE(std::string(c.held) + " <- " + c.event);
    shell::ModalController& controller = probe();
    controller.thisModalName = c.held;
    int opened = 0, closed = 0;
    // Full size before the event, so a scale still at 1 proves that the open was ignored and 0
    // that it was taken.
    panel().local_scale = {1, 1, 1};
    DataEvent::Notify(shell::OpenModalStruct{c.event, [&] { ++opened; }, {}});
    EXPECT_EQ(controller.thisModalName, c.opens ? std::string(c.event) : std::string(c.held));
    EXPECT_EQ(panel().local_scale.x, c.opens ? 0.0f : 1.0f) << "the open animation starts at 0";
    step(31);
    EXPECT_EQ(opened, c.opens ? 1 : 0);

    // An accepted open has changed the name. Without this reset the "None" rows would hold the
    // event's name and would take the close as well.
    controller.thisModalName = c.held;
    DataEvent::Notify(shell::CloseModalStruct{c.event, [&] { ++closed; }});
    EXPECT_EQ(controller.thisModalName, c.closes ? std::string("None") : std::string(c.held));
    step(31);
    EXPECT_EQ(closed, c.closes ? 1 : 0);
    // The unload needs a frame to finish; otherwise this pass's controller could still hear the
    // events of the next one.
    harness.scenes().unload_async("TwoCanvasModal");
    step();
  }
}

// The first close puts the name back to "None" at once, so the second one, five frames later, no
// longer matches. The 60 frames after it would be enough for a second animation to end and raise
// the count to 2.
TEST_F(ModalControllerTest, ASecondCloseWhileClosingIsIgnored) {
  shell::ModalController& controller = probe();
  controller.thisModalName = "Modal_Loading";
  int closed = 0;
  DataEvent::Notify(shell::CloseModalStruct{"Modal_Loading", [&] { ++closed; }});
  step(5);
  DataEvent::Notify(shell::CloseModalStruct{"Modal_Loading", [&] { ++closed; }});
  step(60);
  EXPECT_EQ(closed, 1);
}

TEST_F(ModalControllerTest, PanelOvershootsWhenOpeningAndPullsBackBeforeShrinking) {
  shell::ModalController& controller = probe();
  // One scale per frame for 30 frames, the 0.5 s an animation lasts, so the last sample of each
  // list is the exact end value and the overshoot shows up in between.
  std::vector<float> opening, closing;
  DataEvent::Notify(shell::OpenModalStruct{"Modal_Loading", {}, {}});
  for (int i = 0; i < 30; ++i) {
    step();
    opening.push_back(panel().local_scale.x);
  }
  EXPECT_GT(*std::max_element(opening.begin(), opening.end()), 1.02f);
  EXPECT_EQ(opening.back(), 1.0f);
  // The open has stored "Modal_Loading" in the controller, so the close is sent with the name it
  // holds and is taken.
  DataEvent::Notify(shell::CloseModalStruct{controller.thisModalName, {}});
  for (int i = 0; i < 30; ++i) {
    step();
    closing.push_back(panel().local_scale.x);
  }
  EXPECT_GT(closing.front(), 1.0f) << "in-back first pulls back";
  EXPECT_EQ(closing.back(), 0.0f);
}

// Open and close interrupt each other twice: the close comes 20 frames into the fade-in, and the
// next open 20 frames into the fade-out. Each fade jumps to its own start value instead of going
// on from the current alpha. The last fade gets 61 frames, enough for its full second.
TEST_F(ModalControllerTest, BackdropFadesRestartFromTheirOwnEnds) {
  harness.scenes().load_now("Modal_Background", engine::LoadMode::Additive);
  auto* group = harness.component<engine::CanvasGroup>("Modal_Background:ModalBackgroundCanvas");
  ASSERT_NE(group, nullptr);
  int opened = 0;
  DataEvent::Notify(shell::OpenModalBackgroundStruct{[&] { ++opened; }});
  EXPECT_EQ(group->alpha(), 0.0f);
  step(20);
  const float midway = group->alpha();
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1.0f);
  DataEvent::Notify(shell::CloseModalBackgroundStruct{});
  EXPECT_EQ(group->alpha(), 1.0f) << "the close starts from 1 even mid-fade";
  step(20);
  // This open passes no callback, so a count above 0 at the end could come only from the first,
  // interrupted fade.
  DataEvent::Notify(shell::OpenModalBackgroundStruct{});
  EXPECT_EQ(group->alpha(), 0.0f);
  step(61);
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_EQ(opened, 0) << "a stopped fade does not complete";
}

TEST_F(ModalControllerTest, NotificationShowsTheStoredMessageAndItsButtonCloses) {
  // Stored before the open, since the modal takes its text from the stored notice and not from the
  // open call.
  DataController::Add(shell::Notification{"PÔSTER INCORRETO!"});
  int closed = 0;
  engine::Button* button = open_notification(closed);
  ASSERT_NE(button, nullptr);
  auto* message = harness.component<engine::Label>(
      "Modal_Notification:ModalCanvas/SafeArea/Content/Panel/Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), "PÔSTER INCORRETO!");
  button->click();
  ASSERT_TRUE(harness.advance_until([&] { return closed > 0; }, 200));
  // Two more frames let the scene finish unloading and would reveal a second callback.
  step(2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(loaded("Modal_Notification"));
  EXPECT_TRUE(opened().empty());
}

// Quick taps on the close button: the first close alone answers, and input stays blocked
// until its animation is over.
TEST_F(ModalControllerTest, MoreTapsOnTheCloseButtonCloseOnceAndKeepInputBlocked) {
  int closed = 0;
  engine::Button* button = open_notification(closed);
  ASSERT_NE(button, nullptr);
  // Two taps in the same frame and a third five frames later cover both moments at which a
  // repeated close can arrive.
  button->click();
  button->click();
  step(5);
  button->click();
  // 25 frames have passed since the first tap, fewer than the 31 the close needs, so no callback
  // may have come yet.
  step(20);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(blocker_loaded()) << "still closing";
  ASSERT_TRUE(harness.advance_until([&] { return closed > 0; }, 200));
  step(60);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(blocker_loaded());
  EXPECT_TRUE(opened().empty());
}

// Good news wears the success badge; anything else (an error, a refusal) the warning one, so
// a saved profile never looks like a failure.
TEST_F(ModalControllerTest, NotificationBadgeFollowsTheNoticesTone) {
  // A notice without its second value counts as a warning. The order of the rows matters: the
  // third is a warning again after a success, which shows that the badge does not keep the earlier
  // notice's look. A null `shot` skips the screenshot.
  const struct {
    shell::Notification notice;
    const char* symbol;
    engine::Color color;
    const char* shot;
  } cases[] = {
      {{"USUÁRIO OU SENHA INVÁLIDOS"}, "!", scenes::style::kPrimary, "notification_warning.png"},
      {{"PERFIL ATUALIZADO COM SUCESSO", true},
       "✔",
       scenes::style::kSuccess,
       "notification_success.png"},
      {{"CÓDIGO INCORRETO."}, "!", scenes::style::kPrimary, nullptr},  // after a success
  };
  const std::string badge = "Modal_Notification:ModalCanvas/SafeArea/Content/Panel/Badge";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice.message);
    DataController::Add(c.notice);
    int closed = 0;
    engine::Button* button = open_notification(closed);
    ASSERT_NE(button, nullptr);
    auto* symbol = harness.component<engine::Label>(badge + "/Symbol");
    auto* disc = harness.component<engine::Image>(badge);
    ASSERT_TRUE(symbol && disc);
    EXPECT_EQ(symbol->text(), c.symbol);
    EXPECT_EQ(disc->color, c.color);
    if (c.shot) {
      step(30);  // grown in
      EXPECT_TRUE(ui->screenshot(engine::testing::UiDriver::screenshot_path(c.shot)));
    }
    button->click();
    ASSERT_TRUE(harness.advance_until([&] { return closed > 0; }, 200));
    // Lets the closed modal unload, so that the lookups by path in the next pass find the new
    // copy.
    step(2);
  }
}

TEST_F(ModalControllerTest, NotificationWithNothingStoredShowsAnEmptyMessage) {
  // Makes the case independent of any notice stored earlier.
  DataController::Remove<shell::Notification>();
  open_and_settle("Modal_Notification");
  auto* message = harness.component<engine::Label>(
      "Modal_Notification:ModalCanvas/SafeArea/Content/Panel/Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), "");
}

TEST_F(ModalControllerTest, WrongAnswerButtonClosesThroughTheBaseController) {
  open_and_settle("Modal_WrongAnswer");
  harness
      .component<engine::Button>("Modal_WrongAnswer:ModalCanvas/SafeArea/Content/Panel/CloseButton")
      ->click();
  // The close animation takes 31 frames; the rest leaves time for the blocker to load and for both
  // scenes to unload.
  step(70);
  EXPECT_FALSE(loaded("Modal_WrongAnswer"));
  EXPECT_FALSE(loaded("Modal_Background"));
  EXPECT_TRUE(opened().empty());
}

}  // namespace
}  // namespace shell_test
