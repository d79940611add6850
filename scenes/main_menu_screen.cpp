/*
 * Assembles the main menu from top to bottom and wires its buttons to the components that run it.
 * The builder lays out the greeting, the game cards, the collection row and the social icons on
 * one content area, and stores the address of each button in a MainMenuUI on the root object. The
 * click sound is attached once those fields are filled, and the controller is added last, when the
 * UI it receives is complete. The card and collection helpers check whether each picture loaded,
 * so the menu still builds when art is missing.
 */
#include "scenes/main_menu_screen.h"

#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "foundation/play_sound.h"
#include "foundation/sound_manager_struct.h"
#include "rewards/all_rewards.h"
#include "scenes/account_screen_kit.h"
#include "scenes/scene_textures.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "screens/main_menu/lock_indicator.h"
#include "screens/main_menu/main_menu_controller.h"
#include "screens/main_menu/main_menu_greeting.h"
#include "screens/main_menu/main_menu_ui.h"

namespace scenes {

namespace {

constexpr float kContentWidth = 984;
constexpr float kCardWidth = 920;
constexpr float kCardHeight = 496;
// Two of these take 944 of the 984 content width, which leaves 40 between the buttons when they
// sit at opposite edges.
constexpr float kCollectionWidth = 472;
// Measured from the top of the content area: the two cards, then the collection row. Sized so
// the row still clears the social icons at the bottom on a phone whose bars take 120 px off
// each end of a 1080×1920 screen.
constexpr float kCardsTop = 200;
// With this gap the second card starts at 200 + 496 + 32 = 728.
constexpr float kCardGap = 32;
// Works out to 200 + 992 + 32 + 24 = 1248. It is derived from the card sizes, so the collection
// moves along when a card's height or the gap changes.
constexpr float kCollectionTitleTop = kCardsTop + 2 * kCardHeight + kCardGap + 24;
// 1248 + 56 = 1304; the 56 is the height given to the collection title, so the row starts right
// under it.
constexpr float kCollectionTop = kCollectionTitleTop + 56;
// The card art keeps its lower 36% (184 of 520 px, drawn 176 px tall here) as a plain band;
// the title and the line sit inside it.
constexpr float kCardTitleBottom = 88;
// The line takes 28 to 80 above the card's bottom and the title 88 to 160, both under the 176
// where the art begins.
constexpr float kCardLineBottom = 28;

// A game card: the generated illustration (or a flat accent when it is missing) with the
// game's name and a line about it on the picture's plain lower band, clear of the art.
engine::Button& make_game_card(engine::SceneObject& parent, std::string name, float top,
                               const char* picture, engine::Color fallback, std::string title,
                               std::string description) {
  // `top` is a positive distance down from the content's top edge and is negated here, because y
  // grows upwards.
  engine::RectTransform& card =
      make_rect(parent, std::move(name), {0.5f, 1.0f}, {0, -top}, {kCardWidth, kCardHeight});
  engine::Shadow& shadow = card.object().add_component<engine::Shadow>();
  shadow.color = style::kShadow;
  shadow.offset = {0, -16};
  shadow.blur = 40;
  engine::Image& image = add_image(card.object(), fallback, style::kPanelRadius);
  // The colour turns white only when a texture was loaded, so the picture is not drawn in the
  // fallback colour, and a missing file leaves the card as a flat accent.
  if (auto texture = load_image(picture)) {
    image.texture = std::move(texture);
    image.color = engine::Color::white();
  }
  // The button belongs to the card object; callers keep the address of the returned reference, so
  // it is usable only as long as the card exists.
  engine::Button& button = card.object().add_component<engine::Button>();

  engine::RectTransform& titleRect = make_rect(card.object(), "Title", {0.0f, 0.0f},
                                               {48, kCardTitleBottom}, {kCardWidth - 96, 72});
  engine::Label& titleLabel = add_label(titleRect.object(), std::move(title), style::kHeadingSize,
                                        true, style::kInkOnBackground);
  titleLabel.h_align = engine::HorizontalAlign::Left;
  titleLabel.auto_size = true;
  engine::RectTransform& textRect = make_rect(card.object(), "Description", {0.0f, 0.0f},
                                              {48, kCardLineBottom}, {kCardWidth - 96, 52});
  engine::Label& text = add_label(textRect.object(), std::move(description), style::kCaptionSize,
                                  false, style::kInkSecondary);
  text.h_align = engine::HorizontalAlign::Left;
  text.auto_size = true;
  return button;
}

// A collection button: icon and caption on the primary colour, greyed with a lock over it
// while nothing of its kind has been unlocked.
engine::Button& make_collection_button(engine::SceneObject& parent, std::string name,
                                       engine::Vec2 anchor, const char* icon, std::string caption) {
  // Both collection buttons share this y, and the anchor alone decides the side: x 0 puts one at
  // the left edge, x 1 at the right.
  engine::RectTransform& rt = make_rect(parent, std::move(name), anchor, {0, -kCollectionTop},
                                        {kCollectionWidth, style::kButtonHeight});
  add_image(rt.object(), style::kPrimary, style::kButtonRadius);
  engine::Button& button = rt.object().add_component<engine::Button>();
  button.pressed_tint = style::kPrimaryPressedTint;
  button.disabled_color = style::kDisabled;

  // Without a texture no icon object is made and the caption stands alone. With one, the icon
  // spans 28 to 108 from the left, and the label, 312 wide and 40 from the right edge, begins at
  // 472 - 40 - 312 = 120, just clear of it.
  if (auto texture = load_image(icon)) {
    engine::RectTransform& iconRect =
        make_rect(rt.object(), "Icon", {0.0f, 0.5f}, {28, 0}, {80, 80});
    engine::Image& image = add_image(iconRect.object(), engine::Color::white());
    image.texture = std::move(texture);
    image.preserve_aspect = true;
    image.catches_touches = false;
  }
  // Body size, a step under the buttons' own: the longer caption takes two lines, and the two
  // buttons side by side must read at one size; clear of the lock on the corner.
  engine::RectTransform& labelRect =
      make_rect(rt.object(), "Label", {1.0f, 0.5f}, {-40, 0}, {kCollectionWidth - 160, 112});
  engine::Label& label = add_label(labelRect.object(), std::move(caption), style::kBodySize, true,
                                   style::kInkOnBackground);
  label.auto_size = true;

  // The offset of 16 in both directions pushes the lock out past the button's top right corner.
  // The radius of 36 is half of 72, which makes the backing a circle, and it lets touches through
  // to the button.
  engine::RectTransform& lock = make_rect(rt.object(), "Lock", {1.0f, 1.0f}, {16, 16}, {72, 72});
  add_image(lock.object(), style::kNightTop, 36).catches_touches = false;
  // Unlike the decorative icon, the lock gets a text symbol when its picture is missing, so the
  // locked state can still be seen.
  if (auto texture = load_image("icons/lock.png")) {
    engine::RectTransform& lockIcon = make_rect(lock.object(), "Icon", {0.5f, 0.5f}, {}, {44, 44});
    engine::Image& image = add_image(lockIcon.object(), engine::Color::white());
    image.texture = std::move(texture);
    image.preserve_aspect = true;
    image.catches_touches = false;
  } else {
    make_label(lock.object(), "Symbol", "×", 40, true, style::kInkOnBackground);
  }
  // The indicator gets plain pointers to the button and to the whole lock object, backing and icon
  // together. Both live under the same object as the indicator itself.
  auto& indicator = rt.object().add_component<screens::LockIndicator>();
  indicator.button = &button;
  indicator.lock = &lock.object();
  return button;
}

}  // namespace

void build_main_menu_screen(engine::Scene& scene) {
  engine::SceneObject& content = account_kit::make_screen(scene, "MainMenuCanvas");
  // Takes the scene's first root as the menu's own, so the screen has to be made first and the
  // scene must not already hold another root ahead of it. The UI, the music and the controller all
  // go on this object.
  engine::SceneObject& root = *scene.roots().front();
  auto& ui = root.add_component<screens::MainMenuUI>();

  // The texts are 984 - 160 = 824 wide, which leaves room at the right for the profile button in
  // the top corner.
  engine::RectTransform& greetingRect =
      make_rect(content, "Greeting", {0.0f, 1.0f}, {0, -8}, {kContentWidth - 160, 96});
  engine::Label& greeting =
      add_label(greetingRect.object(), "Olá!", style::kTitleSize, true, style::kInkOnBackground);
  greeting.h_align = engine::HorizontalAlign::Left;
  greeting.auto_size = true;
  // The greeting component sits on the label's own object and reaches the text through this
  // pointer; "Olá!" is the text it starts with.
  greetingRect.object().add_component<screens::MainMenuGreeting>().label = &greeting;
  engine::RectTransform& subtitleRect =
      make_rect(content, "Subtitle", {0.0f, 1.0f}, {0, -112}, {kContentWidth - 160, 64});
  engine::Label& subtitle = add_label(subtitleRect.object(), "Escolha a sua aventura de hoje.",
                                      style::kBodySize, false, style::kInkSecondary);
  subtitle.h_align = engine::HorizontalAlign::Left;
  subtitle.auto_size = true;

  ui.profileButton =
      &account_kit::make_icon_button(content, "ProfileButton", "icons/profile.png", "P",
                                     {1.0f, 1.0f}, {}, style::kPrimary, style::kIconButtonSize);

  // The names on screen and the names in code differ: `totemButton` is the poster route card and
  // `cafeButton` the café card. Each card passes its own fallback colour in case its picture is
  // missing.
  ui.totemButton =
      &make_game_card(content, "TotemButton", kCardsTop, "cards/poster_route.png", style::kMorvain,
                      "ROTA DOS PÔSTERES", "Encontre os pôsteres e responda ao quiz.");
  ui.cafeButton = &make_game_card(content, "CafeButton", kCardsTop + kCardHeight + kCardGap,
                                  "cards/cafe.png", style::kPrimary, "JOGO DO CAFÉ",
                                  "Junte as palavras sobre as imagens do café.");

  engine::RectTransform& collectionTitle =
      make_rect(content, "CollectionTitle", {0.0f, 1.0f}, {16, -kCollectionTitleTop}, {400, 56});
  engine::Label& collectionLabel = add_label(collectionTitle.object(), "SUA COLEÇÃO",
                                             style::kCaptionSize, true, style::kInkSecondary);
  collectionLabel.h_align = engine::HorizontalAlign::Left;
  // The two collection buttons need nothing but an anchor for their place, as the row's y and size
  // are fixed inside the helper.
  ui.stickerButton = &make_collection_button(content, "StickerButton", {0.0f, 1.0f},
                                             "icons/sticker.png", "FIGURINHAS");
  ui.digitalPrintButton = &make_collection_button(content, "DigitalPrintButton", {1.0f, 1.0f},
                                                  "icons/print.png", "PAPÉIS DE PAREDE");

  struct Social {
    const char* name;
    const char* icon;
    const char* symbol;
    // A pointer to a member says which MainMenuUI field receives the button, so one loop can fill
    // four different fields.
    engine::Button* screens::MainMenuUI::*field;
  };
  const Social socials[] = {
      {"FacebookButton", "icons/facebook.png", "f", &screens::MainMenuUI::facebookButton},
      {"InstagramButton", "icons/instagram.png", "i", &screens::MainMenuUI::instagramButton},
      {"YoutubeButton", "icons/youtube.png", "▶", &screens::MainMenuUI::youtubeButton},
      {"LinkedinButton", "icons/linkedin.png", "in", &screens::MainMenuUI::linkedinButton},
  };
  // Centres four icons: with a step of one icon plus 48, they land at -1.5, -0.5, 0.5 and 1.5
  // steps. The 1.5 is (4 - 1) / 2, so adding or removing an entry in the list means changing it
  // too.
  float x = -1.5f * (style::kIconButtonSize + 48);
  for (const Social& s : socials) {
    // `s.field` is read first and then applied to `ui`, so this assigns the new button to the
    // field named in the table row.
    ui.*s.field =
        &account_kit::make_icon_button(content, s.name, s.icon, s.symbol, {0.5f, 0.0f}, {x, 0},
                                       style::rgb(0xFFFFFF, 0.14f), style::kIconButtonSize);
    x += style::kIconButtonSize + 48;
  }

  // The menu's music starts with the scene; every button answers with the click sound.
  auto& music = root.add_component<Tavrix::PlaySound>();
  music.Name = "CafeLounge";
  music.isMusic = true;
  music.PlayOnWake = true;
  // Each pointer is dereferenced, so this loop has to come after all nine fields are set. A button
  // added to the menu stays silent until it is listed here as well.
  for (engine::Button* button :
       {ui.profileButton, ui.cafeButton, ui.totemButton, ui.stickerButton, ui.digitalPrintButton,
        ui.facebookButton, ui.instagramButton, ui.youtubeButton, ui.linkedinButton})
    button->add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });

  // The rewards go into the UI before the controller is created, so the controller never sees the
  // UI without them.
  ui.allRewards = AllRewards::Load();
  root.add_component<screens::MainMenuController>(&ui);
}

}  // namespace scenes
