/*
 * Plays the game end to end against a running reference server as a player would, typing into
 * fields, pressing buttons and waiting for a scene, panel or text to appear. Each test has its own
 * GameSession, and so a fresh server and data folder. The longest test is one chain whose steps
 * rely on the earlier ones: an account is registered, signed into, renamed, given a new password
 * through the recovery code and found again after a restart. The others cover a stopped server, a
 * rejected token and two session scripts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "api/account/user_data.h"
#include "api/token_store.h"
#include "app/script_runner.h"
#include "engine/ar/camera_service.h"
#include "engine/log/log_capture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_field.h"
#include "foundation/data_controller.h"
#include "rewards/all_rewards.h"
#include "tests/e2e/game_session.h"

namespace {

// A path is the scene's name, a colon, then the object's place in that scene; the trailing slash
// lets a test append the control it wants.
const std::string kLogin = "Login:LoginCanvas/SafeArea/Content/";
const std::string kRegister = "Register:RegisterCanvas/SafeArea/Content/";
const std::string kRecover = "RecoverPassword:RecoverPasswordCanvas/SafeArea/Content/Panels/";
const std::string kProfile = "Profile:ProfileCanvas/SafeArea/Content/";
const std::string kMenu = "MainMenu:MainMenuCanvas/SafeArea/Content/";

const char* const kEmail = "ana.souza@example.com";
const char* const kOldPassword = "cafe-com-leite-1";
const char* const kNewPassword = "pao-de-queijo-2";

// Reads the whole file as bytes. A file that cannot be opened counts as empty and gives false,
// while an empty `secret` is found in any file, so callers pass a non-empty one.
bool FileHolds(const std::filesystem::path& file, const std::string& secret) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str().find(secret) != std::string::npos;
}

// Every file under `dir` that holds `secret` as plain bytes.
std::vector<std::string> FilesHolding(const std::filesystem::path& dir, const std::string& secret) {
  std::vector<std::string> found;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
    if (entry.is_regular_file(ec) && FileHolds(entry.path(), secret))
      found.push_back(entry.path().string());
  return found;
}

bool PanelShown(GameSession& game, const std::string& panel) {
  return game.Until([&] {
    // Looked up afresh at each poll, as the panel may not be there yet. Full alpha and
    // interactable together mean the fade has ended, so the typing that follows can land.
    auto* group = game.harness->component<engine::CanvasGroup>(kRecover + panel);
    return group && group->interactable() && group->alpha() >= 1.0f;
  });
}

class PlayThroughTest : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves SignIn but not the calling test, so callers follow it with a check
  // of what should appear. The fields are not cleared first: a caller whose fields still hold text
  // must empty them.
  void SignIn(const std::string& password) {
    ASSERT_TRUE(game.Type(kLogin + "UserField", kEmail));
    ASSERT_TRUE(game.Type(kLogin + "PasswordField", password));
    ASSERT_TRUE(game.Press(kLogin + "EnterButton"));
  }

  // Declared before the game, so that capture starts before the first boot and ends after the
  // game's teardown.
  engine::log::LogCapture logs;
  GameSession game;
};

TEST_F(PlayThroughTest, ANewPlayerFromRegistrationToAStoredSignIn) {
  ASSERT_TRUE(game.server);
  ASSERT_TRUE(game.ShowsScene("Login"));
  EXPECT_TRUE(game.Screenshot("01_login"));

  // Registration leads back to sign in, with no token yet.
  ASSERT_TRUE(game.Press(kLogin + "RegisterRow/RegisterButton"));
  ASSERT_TRUE(game.ShowsScene("Register"));
  ASSERT_TRUE(game.Type(kRegister + "NameField", "Ana Souza"));
  ASSERT_TRUE(game.Type(kRegister + "PhoneField", "11988887777"));
  ASSERT_TRUE(game.Type(kRegister + "EmailField", kEmail));
  ASSERT_TRUE(game.Type(kRegister + "PasswordField", kOldPassword));
  EXPECT_TRUE(game.Screenshot("02_register"));
  ASSERT_TRUE(game.Press(kRegister + "CreateButton"));
  ASSERT_TRUE(game.ShowsScene("Login"));
  EXPECT_FALSE(API::TokenStore::ForPlatform().HasToken());

  // Sign in: the menu greets the player; nothing is unlocked yet.
  SignIn(kOldPassword);
  ASSERT_TRUE(game.ShowsScene("MainMenu"));
  ASSERT_TRUE(game.ShowsText("Olá, Ana Souza!"));
  EXPECT_TRUE(API::TokenStore::ForPlatform().HasToken());
  auto* stickers = game.harness->component<engine::Button>(kMenu + "StickerButton");
  ASSERT_NE(stickers, nullptr);
  EXPECT_FALSE(stickers->interactable());
  EXPECT_TRUE(game.Screenshot("03_main_menu"));

  // Profile edit, saved on the server and kept as the signed-in user.
  ASSERT_TRUE(game.Press(kMenu + "ProfileButton"));
  ASSERT_TRUE(game.ShowsScene("Profile"));
  auto* name = game.harness->component<engine::TextField>(kProfile + "NameField");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Ana Souza");
  // The field opens holding the current name, so it is emptied for the typed name to replace it.
  name->set_text({});
  ASSERT_TRUE(game.Type(kProfile + "NameField", "Ana Lima"));
  ASSERT_TRUE(game.Press(kProfile + "SaveButton"));
  ASSERT_TRUE(game.ShowsText("PERFIL ATUALIZADO COM SUCESSO"));
  EXPECT_TRUE(game.Screenshot("04_profile_saved", 0.6));
  ASSERT_TRUE(game.DismissNotification());
  EXPECT_EQ(Tavrix::DataController::Get<API::UserData>().name, "Ana Lima");
  EXPECT_EQ(Tavrix::DataController::Get<API::UserData>().email, kEmail);

  // Sign out, then recover the password with the code from the outbox.
  ASSERT_TRUE(game.Press(kProfile + "Bottom/LogoutButton"));
  ASSERT_TRUE(game.ShowsScene("Login"));
  EXPECT_FALSE(API::TokenStore::ForPlatform().HasToken());
  ASSERT_TRUE(game.Press(kLogin + "RecoverButton"));
  ASSERT_TRUE(game.ShowsScene("RecoverPassword"));
  ASSERT_TRUE(PanelShown(game, "SendCode"));
  ASSERT_TRUE(game.Type(kRecover + "SendCode/EmailField", kEmail));
  EXPECT_TRUE(game.Screenshot("05_recover_send"));
  ASSERT_TRUE(game.Press(kRecover + "SendCode/SendButton"));
  ASSERT_TRUE(PanelShown(game, "WriteCode"));
  // Read once the WriteCode panel is up, because before the send there is no mail to take a code
  // from.
  const std::string code = game.LatestCode();
  ASSERT_FALSE(code.empty());
  ASSERT_TRUE(game.Type(kRecover + "WriteCode/CodeField", code));
  EXPECT_TRUE(game.Screenshot("06_recover_code"));
  ASSERT_TRUE(game.Press(kRecover + "WriteCode/CheckCodeButton"));
  ASSERT_TRUE(PanelShown(game, "ChangePassword"));
  ASSERT_TRUE(game.Type(kRecover + "ChangePassword/NewPasswordField", kNewPassword));
  ASSERT_TRUE(game.Type(kRecover + "ChangePassword/ConfirmPasswordField", kNewPassword));
  EXPECT_TRUE(game.Screenshot("07_recover_change"));
  ASSERT_TRUE(game.Press(kRecover + "ChangePassword/ChangeButton"));
  ASSERT_TRUE(game.ShowsScene("Login"));
  ASSERT_TRUE(game.ShowsText("A SENHA FOI ALTERADA COM SUCESSO."));
  ASSERT_TRUE(game.DismissNotification());

  // The old password no longer opens the account; the new one does.
  SignIn(kOldPassword);
  ASSERT_TRUE(game.ShowsText("USUÁRIO OU SENHA INVÁLIDOS"));
  EXPECT_TRUE(game.Screenshot("08_wrong_password", 0.6));
  ASSERT_TRUE(game.DismissNotification());
  EXPECT_EQ(game.harness->scenes().active_scene()->name(), "Login");
  // The refused sign-in stayed on the Login scene, where the earlier text would mix with the next
  // attempt.
  game.harness->component<engine::TextField>(kLogin + "PasswordField")->set_text({});
  game.harness->component<engine::TextField>(kLogin + "UserField")->set_text({});
  SignIn(kNewPassword);
  ASSERT_TRUE(game.ShowsScene("MainMenu"));
  const std::string token = API::TokenStore::ForPlatform().GetToken().value_or("");
  // An empty token would match any text in the searches at the end, so the test stops here without
  // one.
  ASSERT_FALSE(token.empty());

  // A new start with the stored token goes straight to the menu, which fetches the user.
  game.Restart();
  bool visitedLogin = false;
  ASSERT_TRUE(game.Until([&] {
    auto* active = game.harness->scenes().active_scene();
    // Once a poll has seen Login the flag stays true, so a short visit on the way to the menu is
    // not lost. The null check covers a moment with no active scene.
    visitedLogin = visitedLogin || (active && active->name() == "Login");
    // The menu can show before its fetch of the user is done, so both are awaited.
    return app::ScriptRunner::SceneShown("MainMenu") &&
           Tavrix::DataController::Exist<API::UserData>();
  }));
  EXPECT_FALSE(visitedLogin);
  ASSERT_TRUE(game.ShowsText("Olá, Ana Lima!"));
  EXPECT_TRUE(game.Screenshot("09_main_menu_after_restart"));

  // The token, and the passwords, appear in no log line and in no file in clear.
  for (const std::string& secret : {token, std::string(kOldPassword), std::string(kNewPassword)}) {
    EXPECT_FALSE(logs.contains(secret));
    EXPECT_EQ(FilesHolding(game.root, secret), std::vector<std::string>{});
    EXPECT_FALSE(FileHolds(GameSession::LogFile(), secret));
  }
  EXPECT_FALSE(logs.contains(code));
}

TEST_F(PlayThroughTest, SigningInWithTheServerStoppedShowsTheDefaultMessage) {
  ASSERT_TRUE(game.server);
  ASSERT_TRUE(game.ShowsScene("Login"));
  // This stops the server but keeps the `server` object. No account was registered, and the
  // password does not matter, since the request gets no answer.
  game.StopServer();
  SignIn(kOldPassword);
  ASSERT_TRUE(game.ShowsText("ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE"));
  EXPECT_TRUE(game.Screenshot("10_server_stopped", 0.6));
  EXPECT_EQ(game.harness->scenes().active_scene()->name(), "Login");
  EXPECT_FALSE(API::TokenStore::ForPlatform().HasToken());
}

TEST_F(PlayThroughTest, AStoredTokenTheServerRejectsLeadsBackToSignIn) {
  ASSERT_TRUE(game.server);
  // Saved before Restart because the session's first boot, in its constructor, has already run
  // without a token; the second boot is the one that finds this.
  API::TokenStore::ForPlatform().SaveToken("a-token-this-server-never-issued");
  game.Restart();
  ASSERT_TRUE(game.ShowsScene("Login"));
  ASSERT_TRUE(game.Until([&] { return game.harness->scenes().is_loaded("Modal_Notification"); }));
  // The server's own message is shown, and the token is kept for the next start.
  EXPECT_TRUE(API::TokenStore::ForPlatform().HasToken());
  EXPECT_FALSE(Tavrix::DataController::Exist<API::UserData>());
  EXPECT_TRUE(logs.contains("Fetching the signed-in user failed"));
}

TEST_F(PlayThroughTest, TheReadmeSessionScriptPlaysToTheEnd) {
  ASSERT_TRUE(game.server);
  auto script = GameSession::LoadScript("app/sessions/new_player.session");
  ASSERT_TRUE(script);
  int screenshots = 0;
  EXPECT_TRUE(game.Play(*script, "session", &screenshots));
  // The number of screenshots the script itself takes, so adding or removing one there changes it.
  EXPECT_EQ(screenshots, 7);
  EXPECT_EQ(game.harness->scenes().active_scene()->name(), "MainMenu");
  EXPECT_EQ(logs.count(engine::log::Level::Error), 0);
}

// The README's poster-route session: the virtual camera with the real tracker, frame-locked as
// headless runs are, aimed with the script's mouse drags and wheel.
TEST_F(PlayThroughTest, ThePosterRouteSessionWalksTeshkosRouteOnTheVirtualCamera) {
  ASSERT_TRUE(game.server);
  engine::CameraChoice choice;
  choice.synchronous = true;
  // The choice is held for the process, not the session: it is set before the script can open the
  // camera and put back to the default once the script has ended.
  engine::CameraService::set_choice(choice);
  auto script = GameSession::LoadScript("app/sessions/poster_route.session");
  ASSERT_TRUE(script);
  int screenshots = 0;
  // EXPECT and not ASSERT, because returning here on a failed script would skip the line that puts
  // the camera choice back.
  EXPECT_TRUE(game.Play(*script, "poster_route", &screenshots));
  engine::CameraService::set_choice({});
  EXPECT_EQ(screenshots, 5);
  EXPECT_TRUE(AllRewards::IsUnlocked(AllRewards::StickerKey(5)));  // Teshko's last reward
}

}  // namespace
