/*
 * Checks what the main menu does at start-up and on button presses: which scene follows, which
 * address is opened, which backend call goes out and what the player sees when it fails. A test
 * builds a MenuWorld, stores a user or leaves it out, queues answers, then calls Start() and lets
 * time pass. That order matters, because the presence of a user at start decides whether the menu
 * fetches one. Loops that change scenes build a new world for each case, so requests and open
 * scenes do not carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/account/user_data.h"
#include "api/token_store.h"
#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/button.h"
#include "foundation/data_controller.h"
#include "screens/main_menu/outside_pages.h"
#include "tests/screens/main_menu/menu_world.h"

namespace {

const char* const kMe = "http://backend.test/users/me";

// The start-up test compares the fetched user with this one, so these values and the JSON in that
// test have to change together.
API::UserData Ana() {
  API::UserProxy p;
  p.id = 7;
  p.name = "Ana";
  p.email = "ana@example.com";
  p.phone = "11999990000";
  return API::UserData(p);
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

class MainMenuTest : public ::testing::Test {
 protected:
  // Lives in the fixture and so outlasts the worlds built inside a test; loops that check log
  // lines per case must clear it themselves.
  engine::log::LogCapture logs;
};

TEST_F(MainMenuTest, SceneButtonsLeadToTheirScreens) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (auto c : {Case{"ProfileButton", "Profile"}, Case{"StickerButton", "StickersDownload"},
                 Case{"DigitalPrintButton", "DigitalPrintsDownload"},
                 Case{"CafeButton", "Game_Cafe"}, Case{"TotemButton", "Game_Totem_Swipe"}}) {
    MenuWorld world;
    Tavrix::DataController::Add(Ana());
    // Each collection gets one opened entry before Start(), since the button of a closed
    // collection is locked and could not lead anywhere.
    world.harness.platform().settings().set_int("AnimatedSticker-0", 1);
    world.harness.platform().settings().set_int("DigitalPrints-8", 1);
    world.Start();
    world.Settle(1);
    ASSERT_NE(world.button(c.button), nullptr) << c.button;
    world.button(c.button)->click();
    // Still the menu while the overlay covers the screen (half a second).
    world.harness.advance_seconds(0.25);
    EXPECT_EQ(world.active_scene(), "MainMenu") << c.button;
    world.Settle(2);
    EXPECT_EQ(world.active_scene(), c.scene) << c.button;
    // The overlay has to be gone completely, not just mostly faded, once the new scene is up.
    EXPECT_EQ(world.fade_alpha(), 0.0f) << c.button;
  }
}

TEST_F(MainMenuTest, ComingSoonScreensLeadBackToTheMenu) {
  for (const char* scene :
       {"StickersDownload", "DigitalPrintsDownload", "Game_Cafe", "Game_Totem_Swipe"}) {
    MenuWorld world;
    Tavrix::DataController::Add(Ana());
    // Starts directly in the scene, so the way back is tested without depending on the menu's own
    // buttons.
    world.Start(scene);
    world.Settle(1);
    world.button("BackButton")->click();
    world.button("BackButton")->click();  // a second press during the fade changes nothing
    world.Settle(3);
    EXPECT_EQ(world.active_scene(), "MainMenu") << scene;
    EXPECT_TRUE(world.api->requests.empty()) << scene;
  }
}

TEST_F(MainMenuTest, SocialButtonsOpenTheMakersPagesFromTheSettings) {
  struct Case {
    const char* button;
    const char* key;
  };
  MenuWorld world;
  Tavrix::DataController::Add(Ana());
  world.Start();
  world.Settle(1);
  // The expected addresses come from the game's own settings, so editing a link does not break the
  // test.
  auto links = world.harness.platform().resources().load_json("settings/links");
  ASSERT_TRUE(links);
  for (auto c : {Case{"FacebookButton", "facebook"}, Case{"InstagramButton", "instagram"},
                 Case{"YoutubeButton", "youtube"}, Case{"LinkedinButton", "linkedin"}}) {
    // One world serves all four buttons, so the list is emptied to leave just the address of the
    // current press.
    world.opened_urls.clear();
    world.button(c.button)->click();
    std::string expected = links->get_string(c.key);
    // rfind() with position 0 can match only at the start, which makes this a prefix test. It also
    // catches an empty address, which would otherwise equal an empty opened one and pass.
    EXPECT_EQ(expected.rfind("https://", 0), 0u) << c.key;
    EXPECT_EQ(world.opened_urls, std::vector<std::string>{expected}) << c.button;
  }
  world.Settle(1);
  EXPECT_EQ(world.active_scene(), "MainMenu");
}

TEST_F(MainMenuTest, APageWithoutABrowserIsToldWithItsAddress) {
  MenuWorld world;
  Tavrix::DataController::Add(Ana());
  world.Start();
  world.Settle(1);
  // A launcher that returns false stands for a device where no browser takes the page. It is set
  // after Start(), just before the press it is meant for.
  world.harness.platform().urls().set_launcher([](const std::string&) { return false; });
  world.button("InstagramButton")->click();
  ASSERT_TRUE(world.harness.advance_until([&] { return world.is_loaded("Modal_Notification"); }));
  // The modal scene counts as loaded before its text is read, so a second is allowed for it to
  // settle.
  world.Settle(1);
  const std::string address =
      world.harness.platform().resources().load_json("settings/links")->get_string("instagram");
  const auto shown = world.notification();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->rfind(screens::outside_pages::kCannotOpen, 0), 0u) << *shown;
  EXPECT_NE(shown->find(address.substr(std::string("https://").size())), std::string::npos)
      << *shown;
  // The log line is expected to hold the form loggable() returns, so the test follows that
  // function instead of assuming the full address.
  EXPECT_TRUE(logs.contains("(" + engine::UrlOpener::loggable(address) + ") could not be opened"));
  EXPECT_EQ(world.active_scene(), "MainMenu");
}

TEST_F(MainMenuTest, AnOutsidePageWithoutAnAddressIsReportedAndNotOpened) {
  MenuWorld world;
  // The key has no entry in the settings. Open() must say so with false and a log line, without
  // reaching the launcher.
  EXPECT_FALSE(screens::outside_pages::Open("myspace"));
  EXPECT_TRUE(world.opened_urls.empty());
  EXPECT_TRUE(logs.contains("\"myspace\" has no address"));
}

TEST_F(MainMenuTest, ReturningToTheMenuWithAUserMakesNoBackendCall) {
  MenuWorld world;
  Tavrix::DataController::Add(Ana());
  world.Start();
  world.Settle(1);
  world.button("ProfileButton")->click();
  world.Settle(2);
  // ASSERT, because the BackButton looked up next belongs to Profile.
  ASSERT_EQ(world.active_scene(), "Profile");
  world.button("BackButton")->click();
  world.Settle(2);
  EXPECT_EQ(world.active_scene(), "MainMenu");
  // Covers the whole round trip: neither the first entry, the profile visit nor the return may
  // send a request.
  EXPECT_TRUE(world.api->requests.empty());
  EXPECT_FALSE(world.is_loaded("Modal_Loading"));
  EXPECT_TRUE(world.opened_modal_scenes().empty());
}

TEST_F(MainMenuTest, StartUpWithoutAUserFetchesItBehindTheLoadingModal) {
  MenuWorld world;
  world.api->answers.push_back(ScriptedApi::Answer::Ok(
      R"({"id":7,"name":"Ana","email":"ana@example.com","phone":"11999990000"})"));
  world.Start();
  EXPECT_TRUE(world.harness.advance_until([&] { return world.is_loaded("Modal_Loading"); }, 30));
  // The request goes out only once the modal has finished opening.
  EXPECT_TRUE(world.api->requests.empty());
  // Sampled inside the wait, at the first check that finds the user stored. A look after the wait
  // could not tell whether the modal closed before or after that moment.
  bool loadingGoneWhenStored = false;
  EXPECT_TRUE(world.harness.advance_until([&] {
    if (!Tavrix::DataController::Exist<API::UserData>()) return false;
    loadingGoneWhenStored = !Contains(world.opened_modal_scenes(), "Modal_Loading");
    return true;
  }));
  EXPECT_TRUE(loadingGoneWhenStored);
  EXPECT_EQ(Tavrix::DataController::Get<API::UserData>(), Ana());
  world.Settle(2);
  // The two counts work together: one call to this address, and no request to another.
  EXPECT_EQ(world.api->Count("GET", kMe), 1);
  EXPECT_EQ(world.api->requests.size(), 1u);
  EXPECT_EQ(world.active_scene(), "MainMenu");
  EXPECT_FALSE(world.is_loaded("Modal_Loading"));
  EXPECT_FALSE(world.is_loaded("Modal_Notification"));
  EXPECT_TRUE(world.opened_modal_scenes().empty());
}

TEST_F(MainMenuTest, AFailedFetchLeadsToLoginWithTheErrorsMessage) {
  struct Case {
    const char* what;
    ScriptedApi::Answer answer;
    const char* shown;
  };
  // Two rules are covered. A server error with a message shows that message, so 401 with "Sessão
  // expirada" shows the same words. Everything else, such as a 403 with empty text, a page that is
  // not JSON or no response at all, shows the general text.
  const std::vector<Case> cases = {
      {"rejected token", ScriptedApi::Answer::Error(401, "Sessão expirada"), "Sessão expirada"},
      {"user gone", ScriptedApi::Answer::Error(404, "User not found"), "User not found"},
      {"server fault", ScriptedApi::Answer::Error(500, "Internal Server Error"),
       "Internal Server Error"},
      // No answer from the server: the transport's English goes to the error log only.
      {"no connection", ScriptedApi::Answer::Transport("Couldn't connect to server"),
       "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE"},
      {"timeout", ScriptedApi::Answer::Transport("Timeout was reached"),
       "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE"},
      {"unreadable answer", ScriptedApi::Answer::Ok("<html>proxy error</html>"),
       "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE"},
      {"error without text", ScriptedApi::Answer::Error(403, ""),
       "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE"},
  };
  for (const auto& c : cases) {
    // The capture is shared by all cases; without clearing, a line logged by an earlier case would
    // satisfy the checks below.
    logs.clear();
    MenuWorld world;
    // Each case begins with a stored token, so the check further down can prove that it survives
    // the failure.
    API::TokenStore::ForPlatform().SaveToken("stored-token-value");
    world.api->answers.push_back(c.answer);
    world.Start();
    ASSERT_TRUE(world.harness.advance_until([&] { return world.is_loaded("Modal_Notification"); }))
        << c.what;
    // The message opens over the login screen once it is fully visible.
    EXPECT_EQ(world.active_scene(), "Login") << c.what;
    EXPECT_EQ(world.fade_alpha(), 0.0f) << c.what;
    EXPECT_FALSE(Contains(world.opened_modal_scenes(), "Modal_Loading")) << c.what;
    world.Settle(1);
    EXPECT_EQ(world.notification(), std::optional<std::string>(c.shown)) << c.what;
    // The token stays stored in every case, even after the 401: a failed fetch sends the player to
    // login without erasing it.
    EXPECT_TRUE(API::TokenStore::ForPlatform().HasToken()) << c.what;
    EXPECT_FALSE(Tavrix::DataController::Exist<API::UserData>()) << c.what;
    EXPECT_EQ(world.api->Count("GET", kMe), 1) << c.what;
    EXPECT_TRUE(logs.contains("Fetching the signed-in user failed")) << c.what;
    // Only here does the player's message hide the transport's own reason, so the log has to keep
    // it.
    if (c.answer.kind == ScriptedApi::Answer::Kind::NoResponse) {
      EXPECT_TRUE(logs.contains(c.answer.error.message)) << c.what;
    }
    EXPECT_FALSE(logs.contains("stored-token-value")) << c.what;
  }
}

}  // namespace
