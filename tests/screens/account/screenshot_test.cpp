/*
 * Renders the account screens to image files and rejects frames that are too small, blank or
 * without text where text belongs. Each test opens a scene, brings it into the state to be
 * pictured, lets time pass and calls shoot(). Where a state depends on the backend, the answer is
 * queued before the click, and an assertion on the modal or its text comes before the picture, so
 * a file never shows a different state from the one its name tells.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "api/account/user_data.h"
#include "api/account/user_proxy.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/frame_checks.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_field.h"
#include "foundation/data_controller.h"
#include "screens/account/login_ui.h"
#include "screens/account/profile_ui.h"
#include "screens/account/recover_password_screen.h"
#include "screens/account/recover_password_ui.h"
#include "screens/account/register_ui.h"
#include "tests/screens/account/account_fixture.h"

// Every account screen drawn as the player sees it, written under the build's screenshots/
// folder for a look, and checked to be a drawn screen rather than a blank surface.
namespace account_test {
namespace {

class ScreenshotTest : public AccountTest {
 protected:
  // Writes the frame and checks that it is no flat fill and that `label_area` (a canvas
  // rectangle holding text) has ink in it.
  void shoot(const std::string& name, const engine::RectTransform* label_area) {
    const auto path = engine::testing::UiDriver::screenshot_path("account_" + name + ".png");
    // The folder may not exist on a fresh build, and it must be there before the image is written.
    std::filesystem::create_directories(path.parent_path());
    // ASSERT, because file_size() throws for a file that was not written.
    ASSERT_TRUE(driver->screenshot(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
    engine::UiRenderer& r = driver->renderer();
    EXPECT_FALSE(engine::testing::is_blank(r.pixels())) << name;
    // Null skips the text check; the modal shots pass it and rely on the size and blank checks
    // alone.
    if (label_area) {
      engine::PixelRect area = r.to_pixels(label_area->canvas_rect());
      // The most frequent colour in the area is taken as the background, so no theme colour is
      // written into the test. This holds while the text covers less of the area than its ground
      // does. With the limits below, 50 differing pixels still fail and 51 pass.
      engine::Rgba8 ground = engine::testing::dominant_color(r.pixels(), area);
      EXPECT_GT(engine::testing::count_pixels_unlike(r.pixels(), area, ground, 40), 50)
          << name << ": no text drawn where it belongs";
    }
  }
  // A null component gives null instead of being dereferenced, and shoot() then leaves out its
  // text check.
  static engine::RectTransform* rect_of(engine::Component* c) {
    return c ? c->object().get_component<engine::RectTransform>() : nullptr;
  }
};

TEST_F(ScreenshotTest, Login) {
  open("Login");
  auto* ui = find_component<screens::LoginUI>();
  ASSERT_NE(ui, nullptr);
  ui->userInputField->set_text("ana@example.com");
  ui->passwordInputField->set_text("segredo1");
  settle(0.1);
  shoot("login", rect_of(ui->enterButton));
  // The password never reaches a label in clear.
  ASSERT_NE(ui->passwordInputField->text_label, nullptr);
  EXPECT_EQ(ui->passwordInputField->text_label->text().find("segredo1"), std::string::npos);

  api->answers = {Answer::Status(401)};
  ui->enterButton->click();
  // This moment has to fall while the loading modal is still up. The assertion below stops the
  // test if timings change, before a wrong picture is taken.
  harness.advance_seconds(0.8);
  ASSERT_TRUE(loaded("Modal_Loading"));
  shoot("login_loading", nullptr);
  settle();
  // Confirms that the 401 has been delivered and turned into its message before the last shot.
  ASSERT_EQ(shown_notification(), "USUÁRIO OU SENHA INVÁLIDOS");
  shoot("login_wrong_password", nullptr);
}

TEST_F(ScreenshotTest, Register) {
  open("Register");
  auto* ui = find_component<screens::RegisterUI>();
  ASSERT_NE(ui, nullptr);
  ui->nameInputField->set_text("Bia Andrade");
  settle(0.1);
  shoot("register", rect_of(ui->createButton));
}

// The name serves both as the test's name and as part of the file name: "send_code" ends up as
// account_recover_send_code.png.
struct PanelRow {
  const char* name;
  screens::RecoverPasswordScreen panel;
};

void PrintTo(const PanelRow& row, std::ostream* os) {
  *os << row.name;
}

class RecoverScreenshots : public ScreenshotTest, public ::testing::WithParamInterface<PanelRow> {};

TEST_P(RecoverScreenshots, EachPanel) {
  open("RecoverPassword");
  auto* ui = find_component<screens::RecoverPasswordUI>();
  ASSERT_NE(ui, nullptr);
  // Goes straight to the panel instead of walking through the recovery steps, so no backend
  // answers have to be scripted.
  ui->SelectScreen(GetParam().panel, false);
  settle(1.2);
  // Picks the button whose caption is checked for ink. The last branch takes whatever is neither
  // SendCode nor WriteCode, so a further panel would need a branch of its own.
  engine::Button* action =
      GetParam().panel == screens::RecoverPasswordScreen::SendCode    ? ui->sendButton
      : GetParam().panel == screens::RecoverPasswordScreen::WriteCode ? ui->checkCodeButton
                                                                      : ui->changeButton;
  shoot(std::string("recover_") + GetParam().name, rect_of(action));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, RecoverScreenshots,
    ::testing::Values(PanelRow{"send_code", screens::RecoverPasswordScreen::SendCode},
                      PanelRow{"write_code", screens::RecoverPasswordScreen::WriteCode},
                      PanelRow{"change_password", screens::RecoverPasswordScreen::ChangePassword}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenshotTest, Profile) {
  API::UserProxy proxy;
  proxy.id = 3;
  proxy.name = "Caio Lima";
  proxy.email = "caio@example.com";
  proxy.phone = "31 97777-0000";
  // Stored before the scene opens, so the user is already in memory when the Profile components
  // start.
  Tavrix::DataController::Add(API::UserData(proxy));
  open("Profile");
  auto* ui = find_component<screens::ProfileUI>();
  ASSERT_NE(ui, nullptr);
  shoot("profile", rect_of(ui->saveButton));

  // The reply leaves out the phone, and the success message is still expected.
  api->answers = {Answer::Ok(R"({"id":3,"name":"Caio Lima","email":"caio@example.com"})")};
  ui->saveButton->click();
  settle();
  ASSERT_EQ(shown_notification(), "PERFIL ATUALIZADO COM SUCESSO");
  shoot("profile_saved", nullptr);
}

}  // namespace
}  // namespace account_test
