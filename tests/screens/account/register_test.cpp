/*
 * Drives the Register scene through its fields and buttons against a scripted backend, then checks
 * the request sent, the modals shown and the scene left on screen. SetUp() opens the scene before
 * each test. Tests that send a request queue its answer before the click, because a request that
 * finds the queue empty is answered as an unreachable server. settle() then gives the answer time
 * to arrive, and only after it are the recorded requests and modal events read.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "api/token_store.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "engine/ui/toggle.h"
#include "screens/account/register_ui.h"
#include "tests/screens/account/account_fixture.h"

namespace account_test {
namespace {

constexpr const char* kCreateError =
    "ALGO DE ERRADO ACONTECEU AO CRIAR O USUÁRIO, TENTE NOVAMENTE MAIS TARDE";
constexpr const char* kCreated = R"({"id":12,"name":"Bia","email":"bia@example.com","phone":"21"})";

class RegisterTest : public AccountTest {
 protected:
  void SetUp() override { open("Register"); }

  // Looks the component up afresh on each call, so no pointer is kept across a scene change. The
  // reference return type rules out ASSERT_NE here, which needs a function returning void.
  screens::RegisterUI& ui() {
    auto* ui = find_component<screens::RegisterUI>();
    EXPECT_NE(ui, nullptr);
    return *ui;
  }
  void fill(const std::string& name, const std::string& phone, const std::string& email,
            const std::string& password) {
    ui().nameInputField->set_text(name);
    ui().phoneInputField->set_text(phone);
    ui().emailInputField->set_text(email);
    ui().passwordInputField->set_text(password);
  }
};

// The toggle starts off while create starts usable, so the button's first state does not follow
// from the toggle.
TEST_F(RegisterTest, OpensWithTheTermsHiddenAndCreateUsable) {
  EXPECT_FALSE(ui().termsToggle->object().active_self());
  EXPECT_FALSE(ui().termsButton->object().active_self());
  EXPECT_FALSE(ui().termsToggle->is_on());
  EXPECT_TRUE(ui().createButton->interactable());
  for (engine::TextField* f :
       {ui().nameInputField, ui().phoneInputField, ui().emailInputField, ui().passwordInputField})
    EXPECT_EQ(f->text(), "");
}

TEST_F(RegisterTest, TheToggleDecidesWhetherCreateIsUsable) {
  // False goes first because the button already starts usable: a first call with true would pass
  // even if the handler did nothing.
  ui().OnToggleSelect(false);
  EXPECT_FALSE(ui().createButton->interactable());
  ui().OnToggleSelect(true);
  EXPECT_TRUE(ui().createButton->interactable());
}

struct Row {
  const char* name;
  Answer answer;
  const char* notification;  // null: none
  const char* screen;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// Without it a failing case would print the row's raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

class RegisterOutcomes : public RegisterTest, public ::testing::WithParamInterface<Row> {};

TEST_P(RegisterOutcomes, TellsThePlayer) {
  const Row& row = GetParam();
  // Replaces the whole queue with one answer, so a second request would get the no-connection
  // answer and also break the count below.
  api->answers = {row.answer};
  fill("Bia", "21 98888-0000", "bia@example.com", "segredo1");
  ui().createButton->click();
  settle();

  EXPECT_EQ(screen(), row.screen);
  // ASSERT, because the lines below index the first request.
  ASSERT_EQ(api->requests.size(), 1u);
  EXPECT_EQ(api->requests[0].method, "POST");
  EXPECT_EQ(api->requests[0].uri, "/users");
  ASSERT_TRUE(api->requests[0].body);
  // Comparing the dumped text fixes the key order too. hasAcceptedTerms is expected true although
  // the test never touches the toggle.
  EXPECT_EQ(api->requests[0].body->dump(),
            R"({"name":"Bia","phone":"21 98888-0000","email":"bia@example.com",)"
            R"("password":"segredo1","hasAcceptedTerms":true})");
  EXPECT_FALSE(logged("segredo1"));
  // Registration never signs in.
  EXPECT_FALSE(API::TokenStore::ForPlatform().HasToken());
  if (row.notification) {
    EXPECT_EQ(shown_notification(), row.notification);
    // The whole list is compared, so the loading modal must close before the notification opens,
    // and no modal may open twice.
    EXPECT_EQ(modal_sequence(),
              (std::vector<std::string>{"open Modal_Loading", "close Modal_Loading",
                                        "open Modal_Notification"}));
    EXPECT_FALSE(modal_events().back().loadingStillLoaded);
    // The form keeps its texts for a corrected second try.
    EXPECT_EQ(ui().emailInputField->text(), "bia@example.com");
    EXPECT_EQ(ui().passwordInputField->text(), "segredo1");
  } else {
    EXPECT_EQ(shown_notification(), std::nullopt);
    EXPECT_EQ(modal_sequence(),
              (std::vector<std::string>{"open Modal_Loading", "close Modal_Loading"}));
  }
}

// The three HTTP errors expect one and the same text, so an address already in use (409) looks to
// the player like a server fault (500). Row names become test names and must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RegisterOutcomes,
    ::testing::Values(Row{"Success", Answer::Ok(kCreated), nullptr, "Login"},
                      Row{"EmailInUse", Answer::Status(409), kCreateError, "Register"},
                      Row{"InvalidData", Answer::Status(400), kCreateError, "Register"},
                      Row{"ServerError", Answer::Status(500), kCreateError, "Register"},
                      Row{"NoConnection", Answer::NoConnection(), kCreateError, "Register"},
                      Row{"Timeout", Answer::Timeout(), kCreateError, "Register"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegisterTest, StatesAcceptanceEvenWithTheToggleOffAndSendsEmptyFields) {
  ui().termsToggle->set_is_on(false);
  // The handler is told true while the toggle itself stays off. Create is then usable, and the
  // true in the body cannot have come from the toggle's state.
  ui().OnToggleSelect(true);
  api->answers = {Answer::Status(400)};
  ui().createButton->click();
  settle();
  ASSERT_EQ(api->requests.size(), 1u);
  EXPECT_EQ(api->requests[0].body->dump(),
            R"({"name":"","phone":"","email":"","password":"","hasAcceptedTerms":true})");
}

// No answer is queued because none should be asked for; the empty request list proves it.
TEST_F(RegisterTest, ExitReturnsToLoginWithoutARequest) {
  ui().exitButton->click();
  settle(2);
  EXPECT_EQ(screen(), "Login");
  EXPECT_TRUE(api->requests.empty());
}

TEST_F(RegisterTest, TermsButtonOpensTheConfiguredPage) {
  EXPECT_EQ(pages_opened_by(*ui().termsButton), std::vector<std::string>{kTermsPage});
}

}  // namespace
}  // namespace account_test
