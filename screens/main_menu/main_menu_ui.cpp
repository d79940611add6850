#include "screens/main_menu/main_menu_ui.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "rewards/all_rewards.h"

namespace screens {

namespace {

// A missing reference is a broken scene: it is reported and skipped, never a crash.
void Wire(engine::Button* button, std::string_view field, std::function<void()> callback) {
  if (!button) {
    engine::log::warning("MainMenuUI: " + std::string(field) +
                         " is not set in the scene; it is skipped");
    return;
  }
  button->add_listener([callback = std::move(callback)] {
    if (callback) callback();
  });
}

}  // namespace

void MainMenuUI::Initialize(MainMenuUI_Parameters parameters) {
  Wire(profileButton, "profileButton", std::move(parameters.OnProfileButtonClick));
  Wire(facebookButton, "facebookButton", std::move(parameters.OnFacebookButtonClick));
  Wire(instagramButton, "instagramButton", std::move(parameters.OnInstagramButtonClick));
  Wire(youtubeButton, "youtubeButton", std::move(parameters.OnYoutubeButtonClick));
  Wire(linkedinButton, "linkedinButton", std::move(parameters.OnLinkedinButtonClick));
  Wire(cafeButton, "cafeButton", std::move(parameters.OnCafeButtonClick));
  Wire(totemButton, "totemButton", std::move(parameters.OnTotemButtonClick));
  Wire(stickerButton, "stickerButton", std::move(parameters.OnStickerButtonClick));
  Wire(digitalPrintButton, "digitalPrintButton", std::move(parameters.OnDigitalPrintButtonClick));
  SetCollectionButtons();
}

void MainMenuUI::SetCollectionButtons() {
  bool anySticker = false;
  bool anyPrint = false;
  if (allRewards) {
    // Counted from the flags: the rule needs how many, not the decoded pictures.
    anySticker = allRewards->CountUnlockedStickers(Game::All) +
                     allRewards->CountUnlockedAnimatedStickers(Game::All) >
                 0;
    anyPrint = allRewards->CountUnlockedDigitalPrints(Game::All) > 0;
  } else {
    // Without the catalogue nothing can be shown, so the collection stays closed.
    engine::log::warning("MainMenuUI: allRewards is not set; the collection buttons stay off");
  }
  if (stickerButton) stickerButton->set_interactable(anySticker);
  if (digitalPrintButton) digitalPrintButton->set_interactable(anyPrint);
}

}  // namespace screens
