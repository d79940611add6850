#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_boot.h"
#include "app/run_until.h"
#include "app/script_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/input.h"
#include "engine/ui/text_field.h"
#include "shell/fade_manager.h"
#include "shell/modal_manager.h"

namespace {

const std::string kRegisterContent = "Register:RegisterCanvas/SafeArea/Content/";

// The whole game started on the registration screen (as `--scene Register` does), driven
// through the run's input as the desktop window drives it.
class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { Start("Register"); }
  void Start(const std::string& scene) {
    engine::AudioSystemConfig silent;
    silent.backend = engine::AudioBackendKind::Silent;
    audio = std::make_unique<engine::AudioSystem>(silent);
    engine::testing::HarnessOptions options;
    options.data_dir = dataDir = engine::testing::make_temp_dir("back-key");
    harness = std::make_unique<engine::testing::Harness>(options);
    app::game_boot::ForgetProcessState();
    app::game_boot::Install(harness->runtime(), "http://127.0.0.1:9", scene);
    driver = std::make_unique<engine::testing::UiDriver>(*harness);
    ASSERT_TRUE(app::game_boot::LoadFirstScene(harness->runtime()));
    ASSERT_TRUE(Shows(scene));
  }
  void TearDown() override {
    driver.reset();
    harness.reset();
    audio.reset();
    app::game_boot::ForgetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  bool Shows(const std::string& scene) {
    return app::run_until(
        *harness, [&] { return app::ScriptRunner::SceneShown(scene); }, 20);
  }
  bool Loaded(const std::string& scene) { return harness->scenes().is_loaded(scene); }
  // Esc, then a second for whatever it started (a modal's close, a fade) to finish.
  void Escape() {
    driver->key(engine::Key::Escape);
    harness->advance_seconds(1.0);
  }
  void OpenModal(const char* name) {
    shell::ModalManager::OpenModal(name, true);
    harness->advance_seconds(1.0);  // loaded and scaled in
    ASSERT_TRUE(Loaded(name));
  }

  std::filesystem::path dataDir;
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::testing::Harness> harness;
  std::unique_ptr<engine::testing::UiDriver> driver;
};

TEST_F(BackKeyTest, EscLeavesAScreenWhileItsFieldHasTheKeyboard) {
  ASSERT_TRUE(driver->type(kRegisterContent + "NameField", "Ana"));
  ASSERT_NE(driver->input().focused_field(), nullptr);
  Escape();
  EXPECT_TRUE(Shows("Login"));
  Escape();  // the sign-in screen has no way back: it stays
  EXPECT_TRUE(Shows("Login"));
}

TEST_F(BackKeyTest, EscClosesTheTopmostDialogFirst) {
  OpenModal("Modal_Notification");
  Escape();
  EXPECT_FALSE(Loaded("Modal_Notification"));
  EXPECT_TRUE(Loaded("Register")) << "the screen below stays";
  EXPECT_TRUE(shell::ModalManager::instance->openedScenes.empty());
  Escape();
  EXPECT_TRUE(Shows("Login"));
}

// The collection screens, reached from the menu: a notice over one is closed first, and only
// the next Esc goes back to the menu.
class CollectionBackKeyTest : public BackKeyTest,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {}
};

TEST_P(CollectionBackKeyTest, EscClosesTheNoticeOverTheScreenBeforeLeavingIt) {
  Start(GetParam());
  OpenModal("Modal_Notification");
  Escape();
  EXPECT_FALSE(Loaded("Modal_Notification"));
  EXPECT_TRUE(Shows(GetParam())) << "the screen below stays";
  Escape();
  // Off to the menu (which, with no server to ask, sends the player on to sign in).
  EXPECT_FALSE(Loaded(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Screens, CollectionBackKeyTest,
                         ::testing::Values("StickersDownload", "DigitalPrintsDownload"));

TEST_F(BackKeyTest, EscLeavesADialogWithoutACloseButtonAlone) {
  OpenModal("Modal_Loading");
  Escape();
  EXPECT_TRUE(Loaded("Modal_Loading"));
  EXPECT_TRUE(Shows("Register")) << "nor does it reach the screen below";
}

TEST_F(BackKeyTest, EnterInAFieldPressesTheScreensPrimaryButton) {
  // The registration's button sends the form at once, behind the loading modal.
  ASSERT_TRUE(driver->type(kRegisterContent + "NameField", "Ana"));
  driver->key(engine::Key::Enter);
  harness->advance_seconds(0.2);
  EXPECT_TRUE(Loaded("Modal_Loading"));
}

}  // namespace
