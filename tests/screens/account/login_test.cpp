/*
 * Checks the login screen against scripted backend answers, covering what the player sees, what is
 * stored and what is sent. A sign-in is two requests, one for the token and one for the user, so
 * answers are queued in that order before the button is clicked. settle() then lets the screen run
 * to its end state. The token is kept as soon as the first request succeeds, and several tests
 * follow it from there into the token store, the default header and the files on disk. The
 * remaining tests cover the buttons that lead elsewhere.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "api/account/user_data.h"
#include "api/token_store.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"
#include "engine/platform/secret_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "foundation/data_controller.h"
#include "screens/account/login_ui.h"
#include "shell/modal_controller_notification.h"
#include "shell/notification.h"
#include "tests/screens/account/account_fixture.h"

namespace account_test {
namespace {

constexpr const char* kDefault = "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE";
constexpr const char* kInvalid = "USUÁRIO OU SENHA INVÁLIDOS";
constexpr const char* kToken = "tok-5f2a9c";
constexpr const char* kUser = R"({"id":7,"name":"Ana","email":"ana@example.com","phone":"11"})";

class LoginTest : public AccountTest {
 protected:
  void SetUp() override { open("Login"); }

  // Finds the component afresh for each use, since a test may reopen the screen. EXPECT is used
  // because GoogleTest's ASSERT macros cannot stand in a function that returns a value.
  screens::LoginUI& ui() {
    auto* ui = find_component<screens::LoginUI>();
    EXPECT_NE(ui, nullptr);
    return *ui;
  }
  // Only fills in and clicks. The caller queues the answers beforehand and calls settle()
  // afterwards.
  void enter(const std::string& user, const std::string& password) {
    ui().userInputField->set_text(user);
    ui().passwordInputField->set_text(password);
    ui().enterButton->click();
  }
};

// One sign-in and everything it leaves behind. answers holds one entry for a refused sign-in and
// two when the token request succeeds. tokenKept and userStored are separate because the second
// request can fail after the first has succeeded.
struct Row {
  const char* name;
  std::vector<Answer> answers;
  const char* notification;  // null: no notification
  const char* screen;        // where the player ends up
  bool tokenKept;
  bool userStored;
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

class LoginOutcomes : public LoginTest, public ::testing::WithParamInterface<Row> {};

TEST_P(LoginOutcomes, TellsThePlayer) {
  const Row& row = GetParam();
  api->answers.assign(row.answers.begin(), row.answers.end());
  enter("ana@example.com", "s3gredo");
  settle();

  EXPECT_EQ(screen(), row.screen);
  if (row.notification) {
    EXPECT_EQ(shown_notification(), row.notification);
    EXPECT_EQ(modal_sequence(),
              (std::vector<std::string>{"open Modal_Loading", "close Modal_Loading",
                                        "open Modal_Notification"}));
    // The last event is the notification opening, and by then the loading modal must be fully
    // unloaded, not just told to close.
    EXPECT_FALSE(modal_events().back().loadingStillLoaded)
        << "the notification opened over the loading modal";
    EXPECT_EQ(logs.count(engine::log::Level::Error), 1) << "the backend's message is logged";
  } else {
    EXPECT_EQ(shown_notification(), std::nullopt);
    EXPECT_EQ(modal_sequence(),
              (std::vector<std::string>{"open Modal_Loading", "close Modal_Loading"}));
  }
  // Checked for both outcomes: neither the password nor the token may appear in the log, even when
  // an error is written.
  EXPECT_FALSE(logged("s3gredo"));
  EXPECT_FALSE(logged(kToken));
  auto stored = API::TokenStore::ForPlatform().GetToken();
  // Follows the token and not the notification, since a failed user fetch shows a message and
  // still keeps the token.
  if (row.tokenKept) {
    EXPECT_EQ(stored, kToken);
    EXPECT_EQ(engine::HttpClient::default_header("Authorization"), kToken);
  } else {
    EXPECT_FALSE(stored.has_value());
  }
  EXPECT_EQ(Tavrix::DataController::Exist<API::UserData>(), row.userStored);
  if (row.userStored) {
    API::UserData user = Tavrix::DataController::Get<API::UserData>();
    EXPECT_EQ(user.id, 7);
    EXPECT_EQ(user.name, "Ana");
    EXPECT_EQ(user.email, "ana@example.com");
  }
}

// Gives {"token":"tok-5f2a9c"}, built from kToken so that the answer and the checks cannot drift
// apart.
const std::string kTokenBody = std::string(R"({"token":")") + kToken + "\"}";

// Only 401 and 404 on the first request mean bad credentials. The same 401 on the user fetch gives
// the general message, because the credentials were already accepted by then.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginOutcomes,
    ::testing::Values(
        Row{"Success",
            {Answer::Ok(kTokenBody), Answer::Ok(kUser)},
            nullptr,
            "MainMenu",
            true,
            true},
        Row{"WrongPassword", {Answer::Status(401)}, kInvalid, "Login", false, false},
        Row{"UnknownUser", {Answer::Status(404)}, kInvalid, "Login", false, false},
        Row{"BadRequest", {Answer::Status(400)}, kDefault, "Login", false, false},
        Row{"ServerError", {Answer::Status(500)}, kDefault, "Login", false, false},
        Row{"NoConnection", {Answer::NoConnection()}, kDefault, "Login", false, false},
        Row{"Timeout", {Answer::Timeout()}, kDefault, "Login", false, false},
        Row{"UnreadableToken", {Answer::Ok("<html>")}, kDefault, "Login", false, false},
        // The token stays kept: the next start goes straight to the menu.
        Row{"UserFetchFails",
            {Answer::Ok(kTokenBody), Answer::Status(401)},
            kDefault,
            "Login",
            true,
            false},
        Row{"UserFetchTimesOut",
            {Answer::Ok(kTokenBody), Answer::Timeout()},
            kDefault,
            "Login",
            true,
            false}),
    [](const auto& info) { return std::string(info.param.name); });

// The form does not validate: two empty fields still make one request. The body is compared as
// text, so a renamed or added key fails the test too.
TEST_F(LoginTest, SendsTheFieldsAsTheyAreEvenEmpty) {
  api->answers = {Answer::Status(401)};
  enter("", "");
  settle();
  ASSERT_EQ(api->requests.size(), 1u);
  EXPECT_EQ(api->requests[0].method, "POST");
  EXPECT_EQ(api->requests[0].uri, "/auth/local");
  ASSERT_TRUE(api->requests[0].body);
  EXPECT_EQ(api->requests[0].body->dump(), R"({"username":"","password":""})");
}

// Pins the second request: a GET to a fixed address with no body, so nothing in it names the user.
// The token travels in the default header, which LoginOutcomes checks.
TEST_F(LoginTest, SignInFetchesTheUserWithTheNewToken) {
  api->answers = {Answer::Ok(kTokenBody), Answer::Ok(kUser)};
  enter("ana@example.com", "s3gredo");
  settle();
  ASSERT_EQ(api->requests.size(), 2u);
  EXPECT_EQ(api->requests[1].method, "GET");
  EXPECT_EQ(api->requests[1].uri, "/users/me");
  EXPECT_FALSE(api->requests[1].body);
}

// What a relaunch reads: the files of the data directory, through a fresh store.
TEST_F(LoginTest, TokenKeptOnDiskWhenTheUserFetchFails) {
  api->answers = {Answer::Ok(kTokenBody), Answer::Status(500)};
  enter("ana@example.com", "s3gredo");
  settle();
  ASSERT_EQ(shown_notification(), kDefault);
  // A second store on the same path has nothing in memory from the first, so a match proves that
  // the token reached the disk.
  engine::SecretStore relaunch(harness.platform().secrets().path());
  EXPECT_EQ(relaunch.get("token"), kToken);
}

TEST_F(LoginTest, TokenAndPasswordAreInNoFileInClear) {
  api->answers = {Answer::Ok(kTokenBody), Answer::Ok(kUser)};
  enter("ana@example.com", "s3gredo");
  settle();
  ASSERT_EQ(screen(), "MainMenu");
  // Writes the settings out now, so that their file is among those searched below.
  harness.platform().settings().save();
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(harness.data_dir())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // Opened as binary so that the search sees the exact bytes, without newline translation.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(kToken), std::string::npos) << entry.path();
    EXPECT_EQ(bytes.find("s3gredo"), std::string::npos) << entry.path();
  }
  // Without this, an empty directory would pass the test with no file looked at.
  EXPECT_GT(files, 0) << "the token was written somewhere";
}

// They say that this way in is not there yet, whatever was stored last (a failed sign-in's
// message) and on a fresh start alike.
TEST_F(LoginTest, SocialButtonsShowANeutralNotice) {
  // Three passes: the e-mail and Facebook buttons with an old message stored, then the e-mail
  // button with none. The label picks both the stored state and the button.
  for (const char* button : {"email", "facebook", "email, fresh start"}) {
    SCOPED_TRACE(button);
    if (std::string(button) == "email, fresh start")
      Tavrix::DataController::Remove<shell::Notification>();
    else
      Tavrix::DataController::Add(shell::Notification{"USUÁRIO OU SENHA INVÁLIDOS"});
    (std::string(button) == "facebook" ? ui().facebookButton : ui().emailButton)->click();
    settle(2);
    EXPECT_EQ(shown_notification(), "EM BREVE.");
    // The notice is purely local, and no pass may reach the backend.
    EXPECT_TRUE(api->requests.empty());
    // Closed again through its own button, as the player would.
    auto* modal = find_component<shell::ModalController_Notification>();
    ASSERT_NE(modal, nullptr);
    modal->closeButton->click();
    settle(2);
    // The modal must be gone before the next pass, or that pass could read this notice instead of
    // its own.
    EXPECT_FALSE(loaded("Modal_Notification"));
  }
}

TEST_F(LoginTest, LinksFadeToRegistrationAndRecovery) {
  ui().registerButton->click();
  settle(2);
  EXPECT_EQ(screen(), "Register");
  // The first link has left the login screen, so it is opened again to reach the second button.
  open("Login");
  ui().recoverButton->click();
  settle(2);
  EXPECT_EQ(screen(), "RecoverPassword");
}

}  // namespace
}  // namespace account_test
