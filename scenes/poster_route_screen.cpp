/*
 * Builds the whole poster game on one canvas. Choosing a character, finding a poster, the quiz and
 * the scanner are full-size groups laid over each other, each starting hidden. Route data and
 * rewards are loaded first, since the catalogue check and the quiz questions need them. Widgets
 * are stored by pointer in TotemUI as they are made, and the controller comes last, taking the UI,
 * the questions, their swipes, the rewards, the routes and the data errors.
 */
#include "scenes/poster_route_screen.h"

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/media/render_texture.h"
#include "engine/media/video_clip.h"
#include "engine/media/video_player.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "foundation/sound_manager_struct.h"
#include "games/poster_route/pyrelle_blink.h"
#include "games/poster_route/question_ui.h"
#include "games/poster_route/route_data.h"
#include "games/poster_route/teshko_blink.h"
#include "games/poster_route/totem_controller.h"
#include "games/poster_route/totem_ui.h"
#include "games/poster_route/video_player_controller.h"
#include "rewards/all_rewards.h"
#include "scenes/account_screen_kit.h"
#include "scenes/quiz_question_view.h"
#include "scenes/scene_textures.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/swipe.h"

namespace scenes {

namespace {

constexpr float kCardWidth = 920;
constexpr float kCardHeight = 320;
constexpr float kInner = style::kPanelWidth - 2 * style::kPanelPadding;

struct CharacterLook {
  const char* name;
  const char* tagline;
  const char* picture;
  engine::Color color;
};

// The order matters: the same index picks the route and questions in RouteData and the button in
// the list of targets below. The names are also compared as text when a card is built, so renaming
// one here changes which card blinks.
constexpr CharacterLook kLooks[3] = {
    {"Morvain", "O barista da madrugada", "characters/morvain", style::kMorvain},
    {"Teshko", "Cultiva café na serra", "characters/teshko", style::kTeshko},
    {"Pyrelle", "Mestre da torra", "characters/pyrelle", style::kPyrelle}};

// Hidden takes two settings. Zero alpha makes the group invisible, and not blocking touches keeps
// it from swallowing taps meant for the screen beneath it. Whoever shows a group has to switch
// both.
engine::CanvasGroup& make_screen_group(engine::SceneObject& parent, const char* name) {
  engine::RectTransform& rt = make_stretched(parent, name);
  auto& group = rt.object().add_component<engine::CanvasGroup>();
  group.set_alpha(0);
  group.set_blocks_touches(false);
  return group;
}

engine::Label& make_heading(engine::SceneObject& parent, std::string text, float top,
                            float size = style::kHeadingSize) {
  engine::RectTransform& rt = account_kit::make_row(parent, "Heading", top, {kCardWidth, 88});
  engine::Label& label =
      add_label(rt.object(), std::move(text), size, true, style::kInkOnBackground);
  label.auto_size = true;
  return label;
}

// A character card: a glow in the character's colour behind it (the highlight) and its
// content (portrait, name, tagline) in a group that dims when another is chosen.
CharacterButton make_character_card(engine::SceneObject& parent, const CharacterLook& look,
                                    float top) {
  engine::RectTransform& rt =
      account_kit::make_row(parent, look.name, top, {kCardWidth, kCardHeight});
  CharacterButton out;
  engine::RectTransform& glow = make_stretched(rt.object(), "Highlight");
  // On a stretched rect this is extra size, so the glow is 24 wider and taller than the card and
  // shows as a rim of 12 on each side. The radius grows by the same 12 to keep the corners
  // parallel.
  glow.size_delta = {24, 24};
  out.background = &add_image(glow.object(), look.color, style::kPanelRadius + 12);
  out.background->catches_touches = false;

  engine::RectTransform& card = make_stretched(rt.object(), "Card");
  add_image(card.object(), style::kSurface, style::kPanelRadius);
  // The button goes on the outer object, while the group sits on the inner card. Dimming the group
  // therefore leaves the glow, its sibling, untouched.
  out.button = &rt.object().add_component<engine::Button>();
  out.canvasGroup = &card.object().add_component<engine::CanvasGroup>();

  engine::RectTransform& disc =
      make_rect(card.object(), "Portrait", {0.0f, 0.5f}, {40, 0}, {248, 248});
  add_image(disc.object(), look.color, 124).catches_touches = false;
  // Two portraits lie on top of each other in the same place, and showing one or the other gives
  // the blink.
  engine::Image* faces[2] = {nullptr, nullptr};
  for (int f = 0; f < 2; ++f) {
    engine::RectTransform& face =
        make_rect(disc.object(), f == 0 ? "A" : "B", {0.5f, 0.5f}, {}, {232, 232});
    engine::Image& image = add_image(face.object(), engine::Color::white());
    image.catches_touches = false;
    image.preserve_aspect = true;
    // The file name is the look's path plus a suffix, so Morvain uses "characters/morvain_a.png"
    // and "characters/morvain_b.png".
    if (auto texture = load_image(std::string(look.picture) + (f == 0 ? "_a.png" : "_b.png")))
      image.texture = std::move(texture);
    faces[f] = &image;
  }
  // The second face starts fully transparent, so only the first is seen until a blink component
  // changes that.
  faces[1]->color.a = 0;
  const std::string name = look.name;
  // Only Pyrelle and Teshko get a blink component, each its own type behind the shared base
  // pointer. Morvain matches neither name, so the pointer stays null and the first face remains.
  CharacterBlink* blink = nullptr;
  if (name == "Pyrelle") blink = &disc.object().add_component<PyrelleBlink>();
  if (name == "Teshko") blink = &disc.object().add_component<TeshkoBlink>();
  if (blink) {
    blink->imageA = faces[0];
    blink->imageB = faces[1];
  }
  engine::RectTransform& title =
      make_rect(card.object(), "Name", {1.0f, 0.5f}, {-40, 44}, {560, 80});
  engine::Label& nameLabel = add_label(title.object(), name, style::kHeadingSize, true, look.color);
  nameLabel.h_align = engine::HorizontalAlign::Left;
  engine::RectTransform& line =
      make_rect(card.object(), "Tagline", {1.0f, 0.5f}, {-40, -44}, {560, 64});
  engine::Label& tagLabel =
      add_label(line.object(), look.tagline, style::kCaptionSize, false, style::kInkOnSurface);
  tagLabel.h_align = engine::HorizontalAlign::Left;
  // Returned by value, but it only holds pointers to components in the scene, so the caller's copy
  // refers to the same card.
  return out;
}

// The hosts' greeting clip above the go-to-poster panel, with a play and a stop button.
void make_greeting(engine::SceneObject& screen) {
  // The frame is 336 and the video 320, which leaves a border of 8 all round.
  constexpr float kSide = 336;
  engine::RectTransform& frame =
      make_rect(screen, "Greeting", {0.5f, 1.0f}, {0, -176}, {kSide, kSide});
  add_image(frame.object(), style::kSurface, style::kPanelRadius).catches_touches = false;
  engine::RectTransform& view = make_rect(frame.object(), "Video", {0.5f, 0.5f}, {}, {320, 320});
  auto& picture = view.object().add_component<engine::RawImage>();
  auto player = std::make_shared<engine::VideoPlayer>();
  // The render target has the same 320 by 320 size as the view that shows it.
  player->set_target(std::make_shared<engine::RenderTexture>(320, 320));
  // When no platform exists, or the resource is not found, the result is empty and the clip is
  // skipped. The frame, the player and both buttons are built all the same.
  const auto file =
      engine::Platform::exists()
          ? engine::Platform::current().resources().resolve("characters/greeting.webp")
          : std::nullopt;
  if (file) {
    player->set_clip(engine::VideoClip::load(*file));
    player->play();  // its first picture, shown while stopped
    player->stop();
  }
  auto& controller = frame.object().add_component<VideoPlayerController>();
  controller.videoPlayer = std::move(player);
  controller.screen = &picture;
  // Both buttons are made at the same corner, with "▶" first and "■" second, and each is stored in
  // its own controller field.
  for (bool play : {true, false}) {
    engine::RectTransform& badge =
        make_badge(frame.object(), play ? "PlayButton" : "StopButton", play ? "▶" : "■",
                   style::kPrimary, {1.0f, 0.0f}, {48, -24}, style::kIconButtonSize);
    // The badge's image has to catch touches here, or the button added to it could not be pressed.
    badge.object().get_component<engine::Image>()->catches_touches = true;
    engine::Button& button = badge.object().add_component<engine::Button>();
    button.pressed_tint = style::kPrimaryPressedTint;
    (play ? controller.playButton : controller.stopButton) = &button;
  }
}

}  // namespace

void build_poster_route_screen(engine::Scene& scene) {
  // The rewards have to be loaded before the catalogue check that reads them, and both come before
  // any widget is built from the data. `data.errors` is handed to the controller at the end.
  RouteData data = RouteData::Load();
  auto rewards = AllRewards::Load();
  data.CheckCatalogue(*rewards);

  engine::SceneObject& canvas = make_canvas(scene, "TotemCanvas");
  engine::SceneObject& background = make_night_background(canvas);
  // The background has a group of its own, outside the content, so it can fade without taking the
  // screens along.
  auto& backgroundGroup = background.add_component<engine::CanvasGroup>();
  engine::SceneObject& content = make_safe_content(canvas);

  auto& ui = canvas.add_component<TotemUI>();
  ui.backgroundCanvasGroup = &backgroundGroup;

  // Screens first, so the title bar (exit) stays on top of all of them.
  engine::SceneObject& screens = make_stretched(content, "Screens").object();
  ui.selectCharacterCanvasGroup = &make_screen_group(screens, "SelectCharacter");
  engine::SceneObject& select = ui.selectCharacterCanvasGroup->object();
  // Packed so that the confirm button at the bottom still clears the last card on a phone
  // whose bars take the screen's ends.
  make_heading(select, "ESCOLHA SEU PERSONAGEM", 168);
  // Listed in the same order as kLooks, so index 1 is Teshko in both; changing one order without
  // the other would put a card in the wrong field.
  CharacterButton* targets[3] = {&ui.morvainButton, &ui.teshkoButton, &ui.pyrelleButton};
  // The cards start at 288, 640 and 992: each is 320 tall, and the step of 352 leaves 32 between
  // them. The last one ends at 1312.
  for (int c = 0; c < 3; ++c) {
    *targets[c] = make_character_card(select, kLooks[c], 288 + static_cast<float>(c) * 352);
    targets[c]->button->add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });
  }
  ui.selectCharacterButton = &make_primary_button(select, "ConfirmButton", "COMEÇAR A ROTA",
                                                  {0.5f, 0.0f}, {0, 96}, kCardWidth);

  ui.goToPosterCanvasGroup = &make_screen_group(screens, "GoToPoster");
  engine::SceneObject& go = ui.goToPosterCanvasGroup->object();
  make_greeting(go);
  // Hung under the clip (and its play button, which overhangs the clip's corner) rather than
  // centred, so a short phone screen cannot slide it up under them.
  engine::RectTransform& goPanel = make_panel(go, "Panel", {style::kPanelWidth, 880});
  // Moves the anchors and the pivot together to the top centre, so the offset set next measures
  // from the screen's top to the panel's top.
  goPanel.anchor_min = goPanel.anchor_max = goPanel.pivot = {0.5f, 1.0f};
  // The clip's frame ends at 176 + 336 = 512 and its button hangs 24 lower, to 536, so starting at
  // 584 leaves 48 clear.
  goPanel.anchored_position = {0, -584};
  make_badge(goPanel.object(), "Badge", "★", style::kPrimary, {0.5f, 1.0f},
             {0, -style::kPanelPadding}, style::kIconButtonSize);
  engine::RectTransform& message =
      make_rect(goPanel.object(), "Message", {0.5f, 1.0f}, {0, -232}, {kInner, 200});
  // The label starts with the text for 1 and is kept in the UI so that the message can be changed
  // later.
  ui.messageText = &add_label(message.object(), TotemUI::MessageFor(1), style::kTitleSize, true,
                              style::kInkOnSurface);
  ui.messageText->auto_size = true;
  engine::RectTransform& hint =
      make_rect(goPanel.object(), "Hint", {0.5f, 1.0f}, {0, -456}, {kInner, 160});
  add_label(hint.object(), "Encontre esse pôster e aponte a câmera para ele.", style::kBodySize,
            false, style::kInkOnSurface)
      .auto_size = true;
  ui.openScanButton = &make_primary_button(goPanel.object(), "OpenScanButton", "ESCANEAR PÔSTER",
                                           {0.5f, 0.0f}, {0, style::kPanelPadding}, kInner);
  ui.openScanButton->add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });

  ui.quizCanvasGroup = &make_screen_group(screens, "Quiz");
  AllQuestions questions;
  std::vector<shell::Swipe*> quizSwipes;
  questions.characterQuestions.resize(RouteData::kCharacters);
  for (int c = 0; c < RouteData::kCharacters; ++c) {
    auto& list = questions.characterQuestions[c].questions;
    // The list is as long as the loaded one and starts with null pointers, so a question keeps its
    // index even when others are absent.
    list.assign(data.questions[c].size(), nullptr);
    // The badge names the poster that asks (none on a short route, which is never played).
    const auto& route = data.routes.characterRoutes[c].route;
    for (std::size_t i = 0; i < data.questions[c].size(); ++i) {
      // An absent question leaves its null in the list and adds no swipe. `quizSwipes` is
      // therefore one flat list with an entry per built question, character by character, and its
      // indexes do not match those of the questions.
      if (!data.questions[c][i]) continue;
      // The route supplies the poster number only while the index is inside it: with a route of
      // two posters, questions 0 and 1 use its entries and question 2 gets 0, which avoids reading
      // past the end.
      const QuizAsker asker{kLooks[c].name, kLooks[c].color, i < route.size() ? route[i] : 0,
                            static_cast<int>(i), RouteData::kRouteLength - 2};
      // Adds an empty slot first, so the call below has a place for this question's swipe. The
      // next push_back may move the vector's storage, so no reference to the slot should be kept
      // after the call.
      quizSwipes.push_back(nullptr);
      list[i] = &make_quiz_question(ui.quizCanvasGroup->object(), asker, *data.questions[c][i],
                                    quizSwipes.back());
    }
  }

  // The scanner group holds only a heading, and starts hidden like the other screens.
  ui.scannerCanvasGroup = &make_screen_group(screens, "Scanner");
  make_heading(ui.scannerCanvasGroup->object(), "APONTE A CÂMERA PARA O PÔSTER", 176,
               style::kBodySize);

  ui.exitButton = &account_kit::make_title_bar(content, "ROTA DOS PÔSTERES");
  ui.exitButton->add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });

  auto& controller = canvas.add_component<TotemController>();
  controller.totemUI = &ui;
  // The swipes, questions and rewards are moved because nothing below reads them again; any new
  // code that needs them here has to come before these lines.
  controller.quizSwipes = std::move(quizSwipes);
  controller.allQuestions = std::move(questions);
  controller.allRewards = std::move(rewards);
  controller.allRoutes = data.routes;
  controller.dataErrors = data.errors;
}

}  // namespace scenes
