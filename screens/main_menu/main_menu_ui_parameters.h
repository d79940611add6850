#pragma once

#include <functional>

namespace screens {

// The main menu's callbacks, handed by the controller to the UI. Any may be empty.
struct MainMenuUI_Parameters {
  std::function<void()> OnProfileButtonClick;
  std::function<void()> OnCafeButtonClick;
  std::function<void()> OnTotemButtonClick;
  std::function<void()> OnStickerButtonClick;
  std::function<void()> OnDigitalPrintButtonClick;
  std::function<void()> OnFacebookButtonClick;
  std::function<void()> OnInstagramButtonClick;
  std::function<void()> OnYoutubeButtonClick;
  std::function<void()> OnLinkedinButtonClick;
};

}  // namespace screens
