#pragma once

#include <initializer_list>
#include <string>

#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace engine {
class Button;
class Label;
class RectTransform;
class Scene;
class SceneObject;
class TextField;
class Toggle;
}  // namespace engine

// Parts the account screens share, on top of the common kit: a form column of captioned
// fields, a title bar with a back icon, secondary buttons and links. Positions are measured
// from the top of the parent (y down is negative), which is how the forms are read.
namespace scenes::account_kit {

inline constexpr float kFormWidth = 920;
inline constexpr float kTitleBarHeight = 128;
// Height a captioned field takes in a column: caption, gap, field.
inline constexpr float kCaptionHeight = 48;
inline constexpr float kCaptionGap = 8;
inline constexpr float kFieldBlock = kCaptionHeight + kCaptionGap + 132;

// A screen canvas with the night background; returns the content area inside the safe area.
engine::SceneObject& make_screen(engine::Scene& scene, std::string canvasName);

// A rectangle of `size` whose top edge sits `top` below the parent's top, centred across.
engine::RectTransform& make_row(engine::SceneObject& parent, std::string name, float top,
                                engine::Vec2 size);

// The longest entries the account fields take, in characters: a name as people write it, a
// phone number with its country code and punctuation, an e-mail address (the standard's
// limit) and a password well past any that is typed by hand (the server takes 256 bytes).
inline constexpr int kNameLimit = 80;
inline constexpr int kPhoneLimit = 20;
inline constexpr int kEmailLimit = 254;
inline constexpr int kPasswordLimit = 64;

// Enter in any of `fields` presses `button`, the action of the form they belong to.
void submit_with(engine::Button& button, std::initializer_list<engine::TextField*> fields);

// A caption above a text field; the field is returned. `onSurface` picks the ink for a card.
engine::TextField& make_field(engine::SceneObject& parent, std::string name, std::string caption,
                              std::string placeholder, float top, bool password,
                              bool onSurface = false, float width = kFormWidth);

// The top bar: a round back button at the left and the title centred. Returns the button.
engine::Button& make_title_bar(engine::SceneObject& content, std::string title);

// A round icon button; the icon is a generated picture, or `symbol` when it is missing.
engine::Button& make_icon_button(engine::SceneObject& parent, std::string name,
                                 const char* iconPath, std::string symbol, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Color fill, float diameter);

// An outlined button (white outline on the background, ink outline on a card).
engine::Button& make_secondary_button(engine::SceneObject& parent, std::string name,
                                      std::string text, float top, float width,
                                      bool onSurface = false);

// A text-only button, bold, in the given ink and size.
engine::Button& make_link(engine::SceneObject& parent, std::string name, std::string text,
                          float top, engine::Vec2 size, engine::Color ink, float fontSize);

// A wrapped text block.
engine::Label& make_text(engine::SceneObject& parent, std::string name, std::string text, float top,
                         engine::Vec2 size, float fontSize, bool bold, engine::Color ink);

// Every button under `root` plays the game's click sound (through the sound bus) when pressed.
void add_click_sounds(engine::SceneObject& root);

// The game's name, small and subdued, at the foot of a form screen.
void make_footer_brand(engine::SceneObject& content);

// A check box with its box and check mark; `top` and `left` place it in the parent.
engine::Toggle& make_check_box(engine::SceneObject& parent, std::string name, float top,
                               float left);

}  // namespace scenes::account_kit
