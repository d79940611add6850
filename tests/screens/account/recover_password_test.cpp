/*
 * Checks the password recovery screen, which moves through three panels: asking for a code, typing
 * the code and choosing a new password. The code is not checked when it is typed; it is held by
 * the controller and sent with the new password in a single request. A panel switch takes about a
 * second of fading and empties the fields midway, so the tests settle after each switch before
 * typing. Tables of scripted answers then cover the outcomes of the send and reset steps, and the
 * last tests cover the checks made before anything is sent.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_field.h"
#include "screens/account/recover_password_controller.h"
#include "screens/account/recover_password_ui.h"
#include "tests/screens/account/account_fixture.h"

namespace account_test {
namespace {

using screens::RecoverPasswordScreen;

constexpr const char* kDefault = "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE";
constexpr const char* kSent = R"({"isEmailSent":true,"expiresAt":"2024-05-01T12:15:00Z"})";
constexpr const char* kNotSent = R"({"isEmailSent":false})";
constexpr const char* kResetDone = R"({"message":"ok"})";

// The usual modal order for a request that ends in a message. A successful send has no message and
// so is not compared with it.
const std::vector<std::string> kLoadingThenNotice{"open Modal_Loading", "close Modal_Loading",
                                                  "open Modal_Notification"};

class RecoverTest : public AccountTest {
 protected:
  void SetUp() override { open("RecoverPassword"); }

  screens::RecoverPasswordUI& ui() {
    auto* ui = find_component<screens::RecoverPasswordUI>();
    EXPECT_NE(ui, nullptr);
    return *ui;
  }
  screens::RecoverPasswordController& controller() {
    auto* c = find_component<screens::RecoverPasswordController>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // Which panels are visible and take input, as "SendCode", "WriteCode", "ChangePassword".
  std::vector<std::string> shown() {
    // Meant for a screen at rest: a panel caught between the limits, at alpha 0.5 for example,
    // fails the test. It also checks that each panel takes input exactly when it is visible, so a
    // hidden panel cannot swallow touches meant for another.
    std::vector<std::string> out;
    const std::pair<const char*, engine::CanvasGroup*> panels[] = {
        {"SendCode", ui().sendCodeCanvasGroup},
        {"WriteCode", ui().writeCodeCanvasGroup},
        {"ChangePassword", ui().changePasswordCanvasGroup}};
    for (const auto& [name, group] : panels) {
      const bool visible = group->alpha() > 0.999f;
      const bool hidden = group->alpha() < 0.001f;
      EXPECT_TRUE(visible || hidden) << name << " is mid-fade at alpha " << group->alpha();
      EXPECT_EQ(group->interactable(), visible) << name;
      EXPECT_EQ(group->blocks_touches(), visible) << name;
      if (visible) out.push_back(name);
    }
    return out;
  }
  // Must start on the SendCode panel, where hasCodeButton is. Each wait covers a complete switch,
  // and the code is typed after the first one because the switch empties the fields. No request is
  // made on the way, so answers may be queued before or after this call.
  void go_to_change_password(const std::string& code) {
    ui().hasCodeButton->click();
    settle(1.5);
    ui().codeInputField->set_text(code);
    ui().checkCodeButton->click();
    settle(1.5);
  }
};

// Checked without any settle(), so the first panel must be fully visible as soon as the screen is
// open.
TEST_F(RecoverTest, OpensOnSendCodeWithoutAFade) {
  EXPECT_EQ(shown(), std::vector<std::string>{"SendCode"});
}

// Fills all four fields, then follows one switch through three moments: 0.25 s, 0.55 s and 1.15 s
// after the click.
TEST_F(RecoverTest, ASwitchFadesAllOutEmptiesTheFieldsAndFadesTheChosenIn) {
  ui().emailInputField->set_text("ana@example.com");
  ui().codeInputField->set_text("123");
  ui().newPasswordInputField->set_text("a");
  ui().confirmPasswordInputField->set_text("b");
  ui().hasCodeButton->click();

  // Midway through the fade-out. The tolerance accepts an alpha from 0.25 to 0.75, so the exact
  // frame does not matter, but input must already be off.
  harness.advance_seconds(0.25);
  EXPECT_NEAR(ui().sendCodeCanvasGroup->alpha(), 0.5f, 0.25f);
  EXPECT_FALSE(ui().sendCodeCanvasGroup->interactable());
  EXPECT_FALSE(ui().writeCodeCanvasGroup->interactable());
  // Nothing is emptied until every panel is hidden.
  EXPECT_EQ(ui().emailInputField->text(), "ana@example.com");

  // At 0.55 s the fade-out is over and the fields are empty. The chosen panel already takes input
  // although it has barely begun to appear.
  harness.advance_seconds(0.3);
  for (engine::TextField* f : {ui().emailInputField, ui().codeInputField,
                               ui().newPasswordInputField, ui().confirmPasswordInputField})
    EXPECT_EQ(f->text(), "");
  EXPECT_TRUE(ui().writeCodeCanvasGroup->interactable());
  EXPECT_LT(ui().writeCodeCanvasGroup->alpha(), 0.5f);

  // At 1.15 s the fade-in is over as well, which is why a settle of 1.5 s is enough for a switch
  // elsewhere in these tests.
  harness.advance_seconds(0.6);
  EXPECT_EQ(shown(), std::vector<std::string>{"WriteCode"});
}

TEST_F(RecoverTest, PanelButtonsMoveBetweenPanelsWithoutRequests) {
  ui().hasCodeButton->click();
  settle(1.5);
  EXPECT_EQ(shown(), std::vector<std::string>{"WriteCode"});
  // Goes back to the first panel, which is also where go_to_change_password has to start.
  ui().resendButton->click();
  settle(1.5);
  EXPECT_EQ(shown(), std::vector<std::string>{"SendCode"});
  go_to_change_password("000111");
  EXPECT_EQ(shown(), std::vector<std::string>{"ChangePassword"});
  EXPECT_TRUE(api->requests.empty());
}

TEST_F(RecoverTest, AScreenOutsideThePanelsHidesThemAll) {
  // 7 is cast in to stand for a value that matches none of the three panels. The result is an
  // empty screen, not a fallback to the first panel.
  ui().SelectScreen(static_cast<RecoverPasswordScreen>(7), false);
  settle(1.5);
  EXPECT_TRUE(shown().empty());
}

TEST_F(RecoverTest, TheCodeIsKeptAcrossTheSwitchAndSentWithTheReset) {
  // The space in the code is deliberate: it has to survive in the controller unchanged and be
  // escaped only when the address is built.
  go_to_change_password("481 516");
  EXPECT_EQ(ui().codeInputField->text(), "");
  EXPECT_EQ(controller().code(), "481 516");

  api->answers = {Answer::Ok(kResetDone)};
  ui().newPasswordInputField->set_text("nova-senha");
  ui().confirmPasswordInputField->set_text("nova-senha");
  ui().changeButton->click();
  settle();
  // One request in all, so the step that accepted the code did not ask the server about it.
  ASSERT_EQ(api->requests.size(), 1u);
  EXPECT_EQ(api->requests[0].method, "POST");
  // The code travels in the path, with its space as %20, while the new password goes in the body.
  EXPECT_EQ(api->requests[0].uri, "/users/password/reset/481%20516");
  ASSERT_TRUE(api->requests[0].body);
  EXPECT_EQ(api->requests[0].body->dump(), R"({"newPassword":"nova-senha"})");
}

// One answer to the request for a code. Only success moves to another panel, and it does so
// without a message.
struct SendRow {
  const char* name;
  Answer answer;
  const char* notification;  // null: none
  const char* panel;         // the panel shown afterwards
};

void PrintTo(const SendRow& row, std::ostream* os) {
  *os << row.name;
}

class SendCodeOutcomes : public RecoverTest, public ::testing::WithParamInterface<SendRow> {};

TEST_P(SendCodeOutcomes, TellsThePlayer) {
  const SendRow& row = GetParam();
  api->answers = {row.answer};
  ui().emailInputField->set_text("ana@example.com");
  ui().sendButton->click();
  settle();

  ASSERT_EQ(api->requests.size(), 1u);
  // The address is part of the path, and its at sign stays as it is.
  EXPECT_EQ(api->requests[0].uri, "/users/password/forgot/email/ana@example.com");
  EXPECT_FALSE(api->requests[0].body) << "the recovery e-mail request has an empty body";
  EXPECT_EQ(screen(), "RecoverPassword");
  EXPECT_EQ(shown(), std::vector<std::string>{row.panel});
  if (row.notification) {
    EXPECT_EQ(shown_notification(), row.notification);
    EXPECT_EQ(modal_sequence(), kLoadingThenNotice);
    EXPECT_FALSE(modal_events().back().loadingStillLoaded);
    // Only a switch empties the fields, and a refusal stays on the same panel, so the player can
    // correct the address.
    EXPECT_EQ(ui().emailInputField->text(), "ana@example.com") << "the address stays";
  } else {
    EXPECT_EQ(shown_notification(), std::nullopt);
  }
}

// Sent and NotSent are both successful answers with status 200 or the like, so the screen must
// read isEmailSent and not rely on the status. Of the failures, only 400 has a text of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, SendCodeOutcomes,
    ::testing::Values(SendRow{"Sent", Answer::Ok(kSent), nullptr, "WriteCode"},
                      SendRow{"NotSent", Answer::Ok(kNotSent), kDefault, "SendCode"},
                      SendRow{"BadEmail", Answer::Status(400), "O E-MAIL ENVIADO É INVÁLIDO",
                              "SendCode"},
                      SendRow{"UnknownEmail", Answer::Status(404), kDefault, "SendCode"},
                      SendRow{"TooManyRequests", Answer::Status(429), kDefault, "SendCode"},
                      SendRow{"NoConnection", Answer::NoConnection(), kDefault, "SendCode"},
                      SendRow{"Timeout", Answer::Timeout(), kDefault, "SendCode"}),
    [](const auto& info) { return std::string(info.param.name); });

// notification is not optional here, because a reset is told to the player whether it works or
// not.
struct ResetRow {
  const char* name;
  Answer answer;
  const char* notification;
  const char* screen;
};

void PrintTo(const ResetRow& row, std::ostream* os) {
  *os << row.name;
}

class ResetOutcomes : public RecoverTest, public ::testing::WithParamInterface<ResetRow> {};

TEST_P(ResetOutcomes, TellsThePlayer) {
  const ResetRow& row = GetParam();
  go_to_change_password("654321");
  api->answers = {row.answer};
  ui().newPasswordInputField->set_text("Nova#1");
  ui().confirmPasswordInputField->set_text("Nova#1");
  ui().changeButton->click();
  settle();

  EXPECT_EQ(screen(), row.screen);
  EXPECT_EQ(shown_notification(), row.notification);
  // The code is part of the request's address, so logging that address would reveal it as well.
  EXPECT_FALSE(logged("654321")) << "a reset code is a secret";
  EXPECT_FALSE(logged("Nova#1"));
  EXPECT_EQ(modal_sequence(), kLoadingThenNotice);
  EXPECT_FALSE(modal_events().back().loadingStillLoaded);
  // Compared as std::string because == on two const char pointers would compare addresses. After a
  // successful reset the recovery screen is gone, so its panels can only be checked here.
  if (std::string(row.screen) == "RecoverPassword") {
    EXPECT_EQ(shown(), std::vector<std::string>{"ChangePassword"});
    EXPECT_EQ(ui().newPasswordInputField->text(), "Nova#1") << "the texts stay";
  }
}

// Only 404 is told as a wrong code. An expired one, 410, gets the general message and keeps the
// player on the password panel.
INSTANTIATE_TEST_SUITE_P(
    Table, ResetOutcomes,
    ::testing::Values(
        ResetRow{"Changed", Answer::Ok(kResetDone), "A SENHA FOI ALTERADA COM SUCESSO.", "Login"},
        ResetRow{"WrongCode", Answer::Status(404), "CÓDIGO INCORRETO.", "RecoverPassword"},
        ResetRow{"BadPassword", Answer::Status(400), kDefault, "RecoverPassword"},
        ResetRow{"ExpiredCode", Answer::Status(410), kDefault, "RecoverPassword"},
        ResetRow{"NoConnection", Answer::NoConnection(), kDefault, "RecoverPassword"},
        ResetRow{"Timeout", Answer::Timeout(), kDefault, "RecoverPassword"}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused before anything is sent, but told like the server's answer to a wrong code, after
// the loading modal has closed as for any answer.
TEST_F(RecoverTest, AnEmptyCodeIsToldAsAWrongCodeWithoutARequest) {
  // The code panel lets an empty code through; it is only refused when the change is sent.
  go_to_change_password("");
  ui().newPasswordInputField->set_text("Nova#1");
  ui().confirmPasswordInputField->set_text("Nova#1");
  ui().changeButton->click();
  settle();
  EXPECT_TRUE(api->requests.empty());
  EXPECT_EQ(shown_notification(), "CÓDIGO INCORRETO.");
  // Unlike two differing passwords, which are refused with no loading modal at all, this refusal
  // goes through the full sequence.
  EXPECT_EQ(modal_sequence(), kLoadingThenNotice);
  EXPECT_FALSE(modal_events().back().loadingStillLoaded);
  EXPECT_EQ(screen(), "RecoverPassword");
}

// Two texts for the password fields and whether the form should send them. The comparison is the
// only thing under test, not the strength of the password.
struct MismatchRow {
  const char* name;
  const char* password;
  const char* confirmation;
  bool sent;
};

void PrintTo(const MismatchRow& row, std::ostream* os) {
  *os << row.name;
}

class PasswordPair : public RecoverTest, public ::testing::WithParamInterface<MismatchRow> {};

TEST_P(PasswordPair, OnlyEqualTextsAreSent) {
  const MismatchRow& row = GetParam();
  go_to_change_password("111222");
  // Queued for the rows that are sent. The others make no request and leave it unused.
  api->answers = {Answer::Status(404)};
  ui().newPasswordInputField->set_text(row.password);
  ui().confirmPasswordInputField->set_text(row.confirmation);
  ui().changeButton->click();
  settle();
  EXPECT_EQ(api->requests.size(), row.sent ? 1u : 0u);
  if (!row.sent) {
    EXPECT_EQ(shown_notification(), "SENHA INVÁLIDA.");
    // Refused before the loading modal opens, so the notification is the only event.
    EXPECT_EQ(modal_sequence(), std::vector<std::string>{"open Modal_Notification"});
    EXPECT_EQ(ui().confirmPasswordInputField->text(), row.confirmation);
  } else {
    // For the row Equal this is {"newPassword":"Igual9"}, and for BothEmpty the value is an empty
    // string.
    EXPECT_EQ(api->requests[0].body->dump(),
              std::string(R"({"newPassword":")") + row.password + "\"}");
  }
}

// The comparison is exact, so Senha and senha differ. Two empty texts count as equal and are sent,
// which leaves their refusal to the server.
INSTANTIATE_TEST_SUITE_P(Table, PasswordPair,
                         ::testing::Values(MismatchRow{"Different", "abc123", "abc124", false},
                                           MismatchRow{"CaseDiffers", "Senha", "senha", false},
                                           MismatchRow{"BothEmpty", "", "", true},
                                           MismatchRow{"Equal", "Igual9", "Igual9", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves from the last panel, the furthest from the start, to show that exit goes to the login
// screen and not back one panel.
TEST_F(RecoverTest, ExitReturnsToLoginFromAnyPanel) {
  go_to_change_password("1");
  ui().exitButton->click();
  settle(2);
  EXPECT_EQ(screen(), "Login");
}

}  // namespace
}  // namespace account_test
