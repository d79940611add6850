/*
 * Drives the menu's UI component without its controller and checks how its buttons react. A table
 * ties each button field to its callback field, so the fixture can build the buttons and the tests
 * can loop over them. Tests prepare unlock flags in the harness settings and adjust the scene,
 * then call Initialize, and only then click or read button state. That order matters because
 * Initialize turns the flags into the interactable state of the two collection buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "rewards/all_rewards.h"
#include "screens/main_menu/main_menu_ui.h"

namespace {

using screens::MainMenuUI;
using screens::MainMenuUI_Parameters;

struct ButtonCase {
  const char* name;
  // Pointers to data members: ui->*c.button yields the field itself, which SetUp assigns through.
  // A click needs (ui->*c.button)->click(), because a plain -> binds tighter than ->*.
  engine::Button* MainMenuUI::*button;
  std::function<void()> MainMenuUI_Parameters::*callback;
};

const std::vector<ButtonCase> kButtons = {
    {"profile", &MainMenuUI::profileButton, &MainMenuUI_Parameters::OnProfileButtonClick},
    {"cafe", &MainMenuUI::cafeButton, &MainMenuUI_Parameters::OnCafeButtonClick},
    {"totem", &MainMenuUI::totemButton, &MainMenuUI_Parameters::OnTotemButtonClick},
    {"sticker", &MainMenuUI::stickerButton, &MainMenuUI_Parameters::OnStickerButtonClick},
    {"print", &MainMenuUI::digitalPrintButton, &MainMenuUI_Parameters::OnDigitalPrintButtonClick},
    {"facebook", &MainMenuUI::facebookButton, &MainMenuUI_Parameters::OnFacebookButtonClick},
    {"instagram", &MainMenuUI::instagramButton, &MainMenuUI_Parameters::OnInstagramButtonClick},
    {"youtube", &MainMenuUI::youtubeButton, &MainMenuUI_Parameters::OnYoutubeButtonClick},
    {"linkedin", &MainMenuUI::linkedinButton, &MainMenuUI_Parameters::OnLinkedinButtonClick},
};

// The menu's UI on a bare scene: one plain button per reference and the shipped catalogue.
class MainMenuUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder runs during load_now and fills ui, so it has to be registered before the load
    // below.
    harness.scenes().register_builder("Menu", [this](engine::Scene& s) {
      engine::SceneObject& root = s.create_object("Root");
      ui = &root.add_component<MainMenuUI>();
      for (const auto& c : kButtons) {
        auto& rt = engine::add_ui_child(root, c.name);
        rt.object().add_component<engine::Image>();
        ui->*c.button = &rt.object().add_component<engine::Button>();
      }
      ui->allRewards = AllRewards::Load();
    });
    harness.scenes().load_now("Menu", engine::LoadMode::Single);
  }

  engine::StoredSettings& settings() { return harness.platform().settings(); }

  // Members are built in order and destroyed in reverse, so declaring logs first makes it outlive
  // the harness.
  engine::log::LogCapture logs;
  engine::testing::Harness harness;
  MainMenuUI* ui = nullptr;
};

TEST_F(MainMenuUITest, EachButtonCallsItsOwnCallbackOnly) {
  // Without a flag of each kind, Initialize would leave the sticker and print buttons not
  // interactable.
  settings().set_int("Sticker-0", 1);
  settings().set_int("DigitalPrints-2", 1);
  std::vector<std::string> calls;
  MainMenuUI_Parameters parameters;
  for (const auto& c : kButtons)
    parameters.*c.callback = [&calls, name = std::string(c.name)] { calls.push_back(name); };
  ui->Initialize(std::move(parameters));
  for (const auto& c : kButtons) {
    // Starting empty makes the comparison exact: after the cafe click only {"cafe"} passes, while
    // a second call or another button's name fails.
    calls.clear();
    (ui->*c.button)->click();
    EXPECT_EQ(calls, std::vector<std::string>{c.name}) << c.name;
  }
}

TEST_F(MainMenuUITest, AbsentCallbacksMakeClicksDoNothing) {
  settings().set_int("AnimatedSticker-0", 1);
  settings().set_int("DigitalPrints-5", 1);
  // The std::function members are empty here, and calling an empty one throws
  // std::bad_function_call, so a click has to check first.
  ui->Initialize({});
  for (const auto& c : kButtons) (ui->*c.button)->click();
  EXPECT_FALSE(logs.contains("MainMenuUI"));
}

TEST_F(MainMenuUITest, CollectionButtonsFollowTheUnlockFlags) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> flags;
    bool sticker;
    bool print;
  };
  // One flag of either sticker kind is enough, and only the value 1 counts, so Sticker-1 = 2 stays
  // locked. Prints must also be listed in the catalogue: 2 and 11 enable the button, 0 and 10 do
  // not.
  const std::vector<Case> cases = {
      {"nothing unlocked", {}, false, false},
      {"one animated sticker only", {{"AnimatedSticker-3", 1}}, true, false},
      {"one cafe sticker only", {{"Sticker-9", 1}}, true, false},
      {"a flag that is not 1 is locked", {{"Sticker-1", 2}, {"DigitalPrints-2", 0}}, false, false},
      {"an unlisted print only", {{"DigitalPrints-0", 1}, {"DigitalPrints-10", 1}}, false, false},
      {"a listed print only", {{"DigitalPrints-11", 1}}, false, true},
      {"both kinds", {{"Sticker-0", 1}, {"DigitalPrints-2", 1}}, true, true},
  };
  for (const auto& c : cases) {
    // Settings outlive an iteration, so flags of the previous case could otherwise unlock this
    // one.
    settings().delete_all();
    for (auto [key, value] : c.flags) settings().set_int(key, value);
    // The scene's own state must not leak into the rule: start from the opposite.
    ui->stickerButton->set_interactable(!c.sticker);
    ui->digitalPrintButton->set_interactable(!c.print);
    ui->Initialize({});
    EXPECT_EQ(ui->stickerButton->interactable(), c.sticker) << c.what;
    EXPECT_EQ(ui->digitalPrintButton->interactable(), c.print) << c.what;
  }
}

TEST_F(MainMenuUITest, OtherButtonsKeepTheStateTheSceneGaveThem) {
  ui->cafeButton->set_interactable(false);
  ui->Initialize({});
  EXPECT_FALSE(ui->cafeButton->interactable());
  // Sticker and print are left out of the list because Initialize sets their state itself.
  for (auto field :
       {&MainMenuUI::profileButton, &MainMenuUI::totemButton, &MainMenuUI::facebookButton,
        &MainMenuUI::instagramButton, &MainMenuUI::youtubeButton, &MainMenuUI::linkedinButton})
    EXPECT_TRUE((ui->*field)->accepts_clicks());
}

TEST_F(MainMenuUITest, ABrokenSceneIsReportedAndSkipped) {
  // This flag would enable the sticker button if the catalogue were there, so the missing
  // catalogue must be what disables it.
  settings().set_int("Sticker-0", 1);
  ui->allRewards.reset();
  ui->profileButton = nullptr;
  bool called = false;
  MainMenuUI_Parameters parameters;
  parameters.OnProfileButtonClick = [&called] { called = true; };
  ui->Initialize(std::move(parameters));
  EXPECT_TRUE(logs.contains("profileButton is not set"));
  EXPECT_TRUE(logs.contains("allRewards is not set"));
  // Without the catalogue the collection cannot be shown, whatever the flags say.
  EXPECT_FALSE(ui->stickerButton->interactable());
  EXPECT_FALSE(ui->digitalPrintButton->interactable());
  EXPECT_FALSE(called);
}

}  // namespace
