/*
 * Drives the login, registration, recovery and profile screens against a running backend, so that
 * the texts the player sees are checked with real answers and not scripted ones. Each test
 * prepares accounts through the backend helpers, opens a screen, fills its fields, clicks and
 * calls settle() before looking at the result. What the screen shows is then compared with what
 * the server holds, by signing in again, reading the user back or taking a code from the outbox.
 * The server must be up and its client handed over before a screen opens, and the client is
 * detached before the server goes down.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "api/account/user_data.h"
#include "api/token_store.h"
#include "engine/net/http_client.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_field.h"
#include "foundation/data_controller.h"
#include "screens/account/login_ui.h"
#include "screens/account/profile_ui.h"
#include "screens/account/recover_password_ui.h"
#include "screens/account/register_ui.h"
#include "tests/backend/server_fixture.h"
#include "tests/screens/account/account_fixture.h"

// The statuses that the reference server really produces, through the HTTP transport.
namespace account_test {
namespace {

constexpr const char* kDefault = "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE";
constexpr const char* kEmail = "ana@example.com";
constexpr const char* kPassword = "segredo1";

// Joins two bases: ServerFixture brings the server and its client, AccountRun brings the screens.
// The overrides below tie their lifetimes together.
class LiveAccountTest : public backend_test::ServerFixture, public AccountRun {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // A fatal failure inside a called function does not stop its caller, so without this check the
    // next line would dereference client_ even after the server failed to start.
    ASSERT_FALSE(HasFatalFailure());
    use_live_client(*client_);
  }
  void TearDown() override {
    // The reverse of SetUp: the screens let go of the client first, because
    // ServerFixture::TearDown ends the fixture that provides it.
    detach_live_client();
    ServerFixture::TearDown();
  }
};

// One sign-in attempt. The first two flags set up the server, and the notification decides which
// half of the test body applies.
struct LoginRow {
  const char* name;
  const char* password;
  bool registered;
  bool stopServer;
  const char* notification;  // null: signed in
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// failure messages instead of its raw bytes.
void PrintTo(const LoginRow& row, std::ostream* os) {
  *os << row.name;
}

class LiveLogin : public LiveAccountTest, public ::testing::WithParamInterface<LoginRow> {};

TEST_P(LiveLogin, TellsThePlayer) {
  const LoginRow& row = GetParam();
  if (row.registered) {
    ASSERT_TRUE(Register(kEmail, kPassword));
  }
  open("Login");
  // Stopped only after the account exists and the screen is open, so the sign-in request is the
  // first thing to meet a dead server.
  if (row.stopServer) server_.reset();
  auto* ui = find_component<screens::LoginUI>();
  ASSERT_NE(ui, nullptr);
  ui->userInputField->set_text(kEmail);
  ui->passwordInputField->set_text(row.password);
  ui->enterButton->click();
  settle();

  // A null notification marks the success row, which checks the stored state and returns. The
  // checks after this block are for refused sign-ins only.
  if (!row.notification) {
    EXPECT_EQ(screen(), "MainMenu");
    auto token = API::TokenStore::ForPlatform().GetToken();
    ASSERT_TRUE(token.has_value());
    EXPECT_FALSE(token->empty());
    // The header must equal the stored token exactly, with no scheme word such as Bearer in front
    // of it.
    EXPECT_EQ(engine::HttpClient::default_header("Authorization"), token);
    EXPECT_EQ(Tavrix::DataController::Get<API::UserData>().email, kEmail);
    return;
  }
  EXPECT_EQ(screen(), "Login");
  EXPECT_EQ(shown_notification(), row.notification);
  // The whole sequence is compared, so the loading modal must close before the notification opens,
  // and no other modal may appear.
  EXPECT_EQ(modal_sequence(), (std::vector<std::string>{"open Modal_Loading", "close Modal_Loading",
                                                        "open Modal_Notification"}));
  EXPECT_FALSE(API::TokenStore::ForPlatform().HasToken());
}

// A wrong password and an unknown user expect the same text, so the screen does not tell the
// player which of the two was wrong. Only the stopped server leads to the general message.
INSTANTIATE_TEST_SUITE_P(Server, LiveLogin,
                         ::testing::Values(LoginRow{"Success", kPassword, true, false, nullptr},
                                           LoginRow{"WrongPassword", "errada99", true, false,
                                                    "USUÁRIO OU SENHA INVÁLIDOS"},
                                           LoginRow{"UnknownUser", kPassword, false, false,
                                                    "USUÁRIO OU SENHA INVÁLIDOS"},
                                           LoginRow{"ServerStopped", kPassword, true, true,
                                                    kDefault}),
                         [](const auto& info) { return std::string(info.param.name); });

// alreadyRegistered takes the address before the screen is used, and created says which outcome to
// expect.
struct RegisterRow {
  const char* name;
  const char* email;
  bool alreadyRegistered;
  bool created;
};

void PrintTo(const RegisterRow& row, std::ostream* os) {
  *os << row.name;
}

class LiveRegister : public LiveAccountTest, public ::testing::WithParamInterface<RegisterRow> {};

TEST_P(LiveRegister, TellsThePlayer) {
  const RegisterRow& row = GetParam();
  if (row.alreadyRegistered) {
    // Takes the address first, so that the form's own request is the second registration for it.
    ASSERT_TRUE(Register(row.email, kPassword));
  }
  open("Register");
  auto* ui = find_component<screens::RegisterUI>();
  ASSERT_NE(ui, nullptr);
  ui->nameInputField->set_text("Bia");
  ui->phoneInputField->set_text("21 98888-0000");
  ui->emailInputField->set_text(row.email);
  ui->passwordInputField->set_text(kPassword);
  ui->createButton->click();
  settle();

  if (row.created) {
    EXPECT_EQ(screen(), "Login");
    EXPECT_EQ(shown_notification(), std::nullopt);
    // Proves the account by using it: the credentials typed into the form must now open a session
    // on the server.
    EXPECT_TRUE(SignIn(row.email, kPassword).has_value()) << "the account exists on the server";
  } else {
    EXPECT_EQ(screen(), "Register");
    EXPECT_EQ(shown_notification(),
              "ALGO DE ERRADO ACONTECEU AO CRIAR O USUÁRIO, TENTE NOVAMENTE MAIS TARDE");
  }
  // Holds in both branches. Registering does not sign the player in, and the SignIn call above
  // leaves nothing in the token store either.
  EXPECT_FALSE(API::TokenStore::ForPlatform().HasToken());
}

// Both refusals share one text: an address in use and an address without an at sign look the same
// to the player.
INSTANTIATE_TEST_SUITE_P(Server, LiveRegister,
                         ::testing::Values(RegisterRow{"Created", "bia@example.com", false, true},
                                           RegisterRow{"EmailInUse", "bia@example.com", true,
                                                       false},
                                           RegisterRow{"BadEmail", "bia-sem-arroba", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts each test with a registered account and the recovery screen open on it. send() asks for a
// code and reset() uses one, so a test that resets calls send() first to reach the code panel.
class LiveRecover : public LiveAccountTest {
 protected:
  void SetUp() override {
    LiveAccountTest::SetUp();
    // Needed again at this level, since a failed assertion in the base SetUp only returns from
    // that function.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Register(kEmail, kPassword));
    open("RecoverPassword");
  }
  // Looks the component up on each call, so no pointer outlives a screen change. It must only be
  // called while the recovery screen is open.
  screens::RecoverPasswordUI& ui() { return *find_component<screens::RecoverPasswordUI>(); }
  void send(const std::string& email) {
    ui().emailInputField->set_text(email);
    ui().sendButton->click();
    settle();
  }
  void reset(const std::string& code, const std::string& password) {
    ui().codeInputField->set_text(code);
    ui().checkCodeButton->click();
    // Waits for the switch to the password panel to finish. A switch empties the fields along the
    // way, so passwords typed earlier would be lost.
    settle(1.5);
    ui().newPasswordInputField->set_text(password);
    // The same text goes into both fields, because the form sends nothing when the two differ.
    ui().confirmPasswordInputField->set_text(password);
    ui().changeButton->click();
    settle();
  }
};

TEST_F(LiveRecover, BadAddressIsTold) {
  send("ana-sem-arroba");
  EXPECT_EQ(shown_notification(), "O E-MAIL ENVIADO É INVÁLIDO");
  EXPECT_EQ(ui().emailInputField->text(), "ana-sem-arroba");
}

TEST_F(LiveRecover, WrongCodeIsTold) {
  send(kEmail);
  ASSERT_EQ(shown_notification(), std::nullopt);
  // No notification is not enough as proof of success; the code panel must also have faded in.
  EXPECT_GT(ui().writeCodeCanvasGroup->alpha(), 0.99f);
  auto code = CodeFromOutbox(kEmail);
  ASSERT_TRUE(code.has_value());
  // Picks a code that is sure to be wrong: normally 000000, but 111111 if the server happened to
  // issue 000000.
  reset(*code == "000000" ? "111111" : "000000", "nova-senha9");
  EXPECT_EQ(screen(), "RecoverPassword");
  EXPECT_EQ(shown_notification(), "CÓDIGO INCORRETO.");
  EXPECT_TRUE(SignIn(kEmail, kPassword).has_value()) << "the old password still holds";
}

TEST_F(LiveRecover, CodeFromTheOutboxSetsTheNewPassword) {
  send(kEmail);
  // The code is read from the server's outbox, as the player would read it from the e-mail.
  auto code = CodeFromOutbox(kEmail);
  ASSERT_TRUE(code.has_value());
  reset(*code, "nova-senha9");
  EXPECT_EQ(screen(), "Login");
  EXPECT_EQ(shown_notification(), "A SENHA FOI ALTERADA COM SUCESSO.");
  EXPECT_TRUE(SignIn(kEmail, "nova-senha9").has_value());
  // The new password must replace the old one and not merely work beside it.
  EXPECT_FALSE(SignIn(kEmail, kPassword).has_value());
}

TEST_F(LiveAccountTest, ProfileSaveReachesTheServerWithoutTouchingTheEmail) {
  ASSERT_TRUE(Register(kEmail, kPassword));
  auto token = SignIn(kEmail, kPassword);
  ASSERT_TRUE(token.has_value());
  // Set before Me() and the screen's save, which both concern the signed-in user.
  UseToken(*token);
  auto me = Me();
  ASSERT_TRUE(me.has_value());
  // Stored before the screen opens, because the profile form takes its texts and the user's id
  // from this record.
  Tavrix::DataController::Add(API::UserData(*me));
  open("Profile");
  auto* ui = find_component<screens::ProfileUI>();
  ASSERT_NE(ui, nullptr);
  ui->nameInputField->set_text("Ana Souza");
  ui->phoneInputField->set_text("11 95555-1234");
  ui->saveButton->click();
  settle();

  EXPECT_EQ(shown_notification(), "PERFIL ATUALIZADO COM SUCESSO");
  EXPECT_EQ(Tavrix::DataController::Get<API::UserData>().name, "Ana Souza");
  // Read again from the server, so the checks below cover what was saved there and not just the
  // local record.
  auto after = Me();
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->name, "Ana Souza");
  EXPECT_EQ(after->phone, "11 95555-1234");
  EXPECT_EQ(after->email, kEmail);
}

}  // namespace
}  // namespace account_test
