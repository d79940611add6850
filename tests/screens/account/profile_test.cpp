/*
 * Checks the profile screen against scripted answers, covering opening, saving, signing out and
 * leaving. SetUp stores a user and a token before opening the screen, because the form takes its
 * texts from the stored user. A save sends the name and phone to the address of the user the visit
 * began with, and a successful answer replaces the stored record. Signing out clears the token and
 * moves on without waiting for the server.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "api/account/user_data.h"
#include "api/account/user_proxy.h"
#include "api/token_store.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "foundation/data_controller.h"
#include "screens/account/profile_controller.h"
#include "screens/account/profile_ui.h"
#include "shell/modal_controller_notification.h"
#include "tests/screens/account/account_fixture.h"

namespace account_test {
namespace {

constexpr const char* kDefault = "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE";
constexpr const char* kSaved = "PERFIL ATUALIZADO COM SUCESSO";

// Builds an equal record on each call, so it serves both to fill the store and, later, to check
// that a failed save changed nothing.
API::UserData StoredUser() {
  API::UserProxy proxy;
  proxy.id = 42;
  proxy.name = "Caio";
  proxy.email = "caio@example.com";
  proxy.phone = "31 97777-0000";
  return API::UserData(proxy);
}

class ProfileTest : public AccountTest {
 protected:
  // The order matters: a screen opened before the user is stored would start with empty fields and
  // save for id 0, as ProfileWithoutUser shows.
  void SetUp() override {
    Tavrix::DataController::Add(StoredUser());
    API::TokenStore::ForPlatform().SaveToken("tok-profile");
    open("Profile");
  }
  screens::ProfileUI& ui() {
    auto* ui = find_component<screens::ProfileUI>();
    EXPECT_NE(ui, nullptr);
    return *ui;
  }
};

TEST_F(ProfileTest, FieldsOpenWithTheStoredUser) {
  EXPECT_EQ(ui().nameInputField->text(), "Caio");
  EXPECT_EQ(ui().phoneInputField->text(), "31 97777-0000");
}

// A save makes a single request, so one answer is enough. The unnamed namespace keeps this Row
// apart from the one in the login tests.
struct Row {
  const char* name;
  Answer answer;
  const char* notification;
  bool replacesUser;
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

class SaveOutcomes : public ProfileTest, public ::testing::WithParamInterface<Row> {};

TEST_P(SaveOutcomes, TellsThePlayer) {
  const Row& row = GetParam();
  api->answers = {row.answer};
  // Only the name is edited. The phone in the expected body is the stored one, which shows that a
  // save sends both fields and not just the changed one.
  ui().nameInputField->set_text("Caio Lima");
  ui().saveButton->click();
  settle();

  ASSERT_EQ(api->requests.size(), 1u);
  EXPECT_EQ(api->requests[0].method, "PUT");
  EXPECT_EQ(api->requests[0].uri, "/users/42");
  ASSERT_TRUE(api->requests[0].body);
  EXPECT_EQ(api->requests[0].body->dump(), R"({"name":"Caio Lima","phone":"31 97777-0000"})");
  // Already implied by the exact body above, but stated on its own as a rule: the address is not
  // changed from here.
  EXPECT_FALSE(api->requests[0].body->contains("email"));

  EXPECT_EQ(screen(), "Profile");
  EXPECT_EQ(shown_notification(), row.notification);
  EXPECT_EQ(modal_sequence(), (std::vector<std::string>{"open Modal_Loading", "close Modal_Loading",
                                                        "open Modal_Notification"}));
  EXPECT_FALSE(modal_events().back().loadingStillLoaded);

  API::UserData user = Tavrix::DataController::Get<API::UserData>();
  if (row.replacesUser) {
    EXPECT_EQ(user.id, 42);
    // The form sent "Caio Lima" and the scripted answer says "Caio L.", so the test can tell the
    // server's record from the typed text.
    EXPECT_EQ(user.name, "Caio L.") << "the store holds what the backend returned";
    EXPECT_EQ(user.email, "caio@example.com");
  } else {
    // A refused save leaves the stored record as it was, while the typed name stays in the form
    // for another try.
    EXPECT_EQ(user, StoredUser());
    EXPECT_EQ(ui().nameInputField->text(), "Caio Lima") << "the fields keep their texts";
  }
}

// Only a successful answer has its own text. Every failure here, from 401 to a timeout, gives the
// general message.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveOutcomes,
    ::testing::Values(
        Row{"Saved",
            Answer::Ok(
                R"({"id":42,"name":"Caio L.","email":"caio@example.com","phone":"31 97777-0000"})"),
            kSaved, true},
        Row{"Unauthorized", Answer::Status(401), kDefault, false},
        Row{"Forbidden", Answer::Status(403), kDefault, false},
        Row{"BadRequest", Answer::Status(400), kDefault, false},
        Row{"NoConnection", Answer::NoConnection(), kDefault, false},
        Row{"Timeout", Answer::Timeout(), kDefault, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The first answer carries id 99 and the name Outro, which become the stored user. The second save
// must still go to /users/42, so the id is the one held since the screen opened and is not read
// again from the store.
TEST_F(ProfileTest, EverySaveOfAVisitAddressesTheStartingUser) {
  api->answers = {Answer::Ok(R"({"id":99,"name":"Outro","email":"o@example.com","phone":""})"),
                  Answer::Status(500)};
  ui().saveButton->click();
  settle();
  // Closed by its own button before the second save.
  find_component<shell::ModalController_Notification>()->closeButton->click();
  settle(2);
  ui().saveButton->click();
  settle();
  ASSERT_EQ(api->requests.size(), 2u);
  EXPECT_EQ(api->requests[0].uri, "/users/42");
  EXPECT_EQ(api->requests[1].uri, "/users/42");
  // The form also ignores the returned record: it still sends Caio, not Outro.
  EXPECT_EQ(api->requests[1].body->dump(), R"({"name":"Caio","phone":"31 97777-0000"})")
      << "an unchanged form is still sent";
}

TEST_F(ProfileTest, SignOutForgetsTheTokenAndReturnsToLogin) {
  ASSERT_TRUE(API::TokenStore::ForPlatform().HasToken());
  ui().logoutButton->click();
  settle(2);
  EXPECT_EQ(screen(), "Login");
  EXPECT_FALSE(API::TokenStore::ForPlatform().HasToken());
  // Looks below TokenStore as well, so that no copy of the token is left in the secrets or in the
  // settings.
  EXPECT_FALSE(harness.platform().secrets().has("token"));
  EXPECT_FALSE(harness.platform().settings().has_key("token"));
  // The server is told to end the session; with no server to answer, the sign-out still
  // went its way without waiting.
  ASSERT_EQ(api->requests.size(), 1u);
  EXPECT_EQ(api->requests[0].method, "DELETE");
  EXPECT_EQ(api->requests[0].uri, "/auth/local");
  // The user record stays until the next sign-in replaces it.
  EXPECT_TRUE(Tavrix::DataController::Exist<API::UserData>());
}

TEST_F(ProfileTest, SignOutDoesNotWaitForASlowServer) {
  auto answer = screens_test::ScriptedApi::Answer::Ok("");
  // Holds the answer back for 100000 frames, so it is still outstanding after the two seconds
  // below. A sign-out that waited for it would still be on the profile screen.
  answer.frames = 100000;
  api->answers.push_back(answer);
  ui().logoutButton->click();
  settle(2);
  EXPECT_EQ(screen(), "Login");
  EXPECT_FALSE(API::TokenStore::ForPlatform().HasToken());
}

TEST_F(ProfileTest, ExitReturnsToTheMenu) {
  ui().exitButton->click();
  settle(2);
  EXPECT_EQ(screen(), "MainMenu");
}

TEST_F(ProfileTest, TermsButtonOpensTheConfiguredPage) {
  EXPECT_EQ(pages_opened_by(*ui().termsButton), std::vector<std::string>{kTermsPage});
}

// Derives from AccountTest directly to skip ProfileTest's SetUp, so neither a user nor a token is
// stored.
class ProfileWithoutUser : public AccountTest {};

TEST_F(ProfileWithoutUser, OpensEmptyAndSavesForIdZero) {
  open("Profile");
  auto* ui = find_component<screens::ProfileUI>();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->nameInputField->text(), "");
  EXPECT_EQ(ui->phoneInputField->text(), "");
  api->answers = {Answer::Status(404)};
  ui->saveButton->click();
  settle();
  ASSERT_EQ(api->requests.size(), 1u);
  // With no stored user the id falls back to 0. The save is still sent, and the refusal is told
  // like any other.
  EXPECT_EQ(api->requests[0].uri, "/users/0");
  EXPECT_EQ(shown_notification(), kDefault);
}

}  // namespace
}  // namespace account_test
