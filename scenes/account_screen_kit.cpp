/*
 * Builds the parts of form screens as scene objects under a given parent: a part gets a rectangle,
 * then its drawing and input components, and the component a caller has to wire further is
 * returned. Form rows go through make_row, so a caller lays out a column by passing growing top
 * offsets. Buttons come back without listeners, and add_click_sounds works on the tree as it
 * stands, so it has to run after the buttons are made. Where a picture cannot be loaded, the part
 * shows a symbol, goes without the glyph or is left out.
 */
#include "scenes/account_screen_kit.h"

#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_field.h"
#include "engine/ui/toggle.h"
#include "foundation/sound_manager_struct.h"
#include "scenes/scene_textures.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"

namespace scenes::account_kit {

namespace {

engine::Color ink(bool onSurface) {
  return onSurface ? style::kInkOnSurface : style::kInkOnBackground;
}

}  // namespace

engine::SceneObject& make_screen(engine::Scene& scene, std::string canvasName) {
  engine::SceneObject& canvas = make_canvas(scene, std::move(canvasName));
  make_night_background(canvas);
  return make_safe_content(canvas);
}

engine::RectTransform& make_row(engine::SceneObject& parent, std::string name, float top,
                                engine::Vec2 size) {
  // The anchor is the parent's top centre and y grows upward, so a top of 100 becomes y = -100.
  return make_rect(parent, std::move(name), {0.5f, 1.0f}, {0, -top}, size);
}

engine::TextField& make_field(engine::SceneObject& parent, std::string name, std::string caption,
                              std::string placeholder, float top, bool password, bool onSurface,
                              float width) {
  // The caption has to be made first: it builds its name from `name`, which is moved away when the
  // field's own row is made. Taking 16 off the centred width insets the caption by 8 on each side.
  engine::RectTransform& captionRect =
      make_row(parent, name + "Caption", top, {width - 16, kCaptionHeight});
  engine::Label& captionLabel =
      add_label(captionRect.object(), std::move(caption), style::kCaptionSize, true,
                onSurface ? style::kInkOnSurface : style::kInkSecondary);
  captionLabel.h_align = engine::HorizontalAlign::Left;

  // With a top of 100 the caption starts at 100 and the field at 100 + 48 + 8 = 156.
  engine::RectTransform& rect = make_row(
      parent, std::move(name), top + kCaptionHeight + kCaptionGap, {width, style::kFieldHeight});
  add_image(rect.object(), style::kSurface, style::kFieldRadius).outline_width =
      style::kOutlineWidth;
  engine::TextField& field = rect.object().add_component<engine::TextField>();
  field.placeholder = std::move(placeholder);
  field.password = password;
  field.font_size = style::kBodySize;
  field.text_color = style::kInkOnSurface;
  field.border_color = style::kInkSecondary;
  field.focused_border_color = style::kPrimary;
  return field;
}

// Null entries are skipped. Each field is given the button's address, so the button has to live as
// long as the fields can submit.
void submit_with(engine::Button& button, std::initializer_list<engine::TextField*> fields) {
  for (engine::TextField* field : fields)
    if (field) field->submit_button = &button;
}

engine::Button& make_title_bar(engine::SceneObject& content, std::string title) {
  engine::RectTransform& bar =
      make_rect(content, "TitleBar", {0.5f, 1.0f}, {}, {0, kTitleBarHeight});
  // Anchors on both top corners stretch the bar across its parent, which is why its own width is
  // given as 0; the pivot on the upper edge makes it hang down from there.
  bar.anchor_min = {0, 1};
  bar.anchor_max = {1, 1};
  bar.pivot = {0.5f, 1};
  engine::Button& back =
      make_icon_button(bar.object(), "BackButton", "icons/back.png", "<", {0, 0.5f}, {},
                       style::rgb(0xFFFFFF, 0.14f), style::kIconButtonSize);
  // The title takes the whole bar but for the back button's room on both sides, so that it
  // stays centred and a long one ("PAPÉIS DE PAREDE") keeps its size.
  engine::RectTransform& titleRect =
      make_rect(bar.object(), "Title", {0.5f, 0.5f}, {}, {0, kTitleBarHeight});
  titleRect.anchor_min = {0, 0.5f};
  titleRect.anchor_max = {1, 0.5f};
  // Between stretched anchors the width is an offset from the bar's width, so the negative value
  // takes one icon button plus 24 off each side.
  titleRect.size_delta = {-2 * (style::kIconButtonSize + 24), kTitleBarHeight};
  engine::Label& label = add_label(titleRect.object(), std::move(title), style::kHeadingSize, true,
                                   style::kInkOnBackground);
  label.auto_size = true;
  return back;
}

engine::Button& make_icon_button(engine::SceneObject& parent, std::string name,
                                 const char* iconPath, std::string symbol, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Color fill, float diameter) {
  engine::RectTransform& rt =
      make_rect(parent, std::move(name), anchor, position, {diameter, diameter});
  // A corner radius of half the side turns the square into a circle.
  add_image(rt.object(), fill, diameter / 2);
  engine::Button& button = rt.object().add_component<engine::Button>();
  // A null path skips the load, so having no picture and failing to load one both end at the
  // symbol.
  if (auto texture = iconPath ? load_image(iconPath) : nullptr) {
    engine::RectTransform& iconRect =
        make_rect(rt.object(), "Icon", {0.5f, 0.5f}, {}, {diameter * 0.6f, diameter * 0.6f});
    engine::Image& icon = add_image(iconRect.object(), engine::Color::white());
    icon.texture = std::move(texture);
    icon.preserve_aspect = true;
    // The icon lies over the button's own image and must let touches through to it.
    icon.catches_touches = false;
  } else {
    make_label(rt.object(), "Symbol", std::move(symbol), diameter * 0.5f, true,
               style::kInkOnBackground);
  }
  return button;
}

engine::Button& make_secondary_button(engine::SceneObject& parent, std::string name,
                                      std::string text, float top, float width, bool onSurface) {
  engine::RectTransform& rt = make_row(parent, std::move(name), top, {width, style::kButtonHeight});
  // The fill is clear, so only the outline and the label are seen.
  engine::Image& frame = add_image(rt.object(), engine::Color::clear(), style::kButtonRadius);
  frame.outline_width = style::kOutlineWidth;
  frame.outline_color = ink(onSurface);
  engine::Button& button = rt.object().add_component<engine::Button>();
  engine::Label& label =
      make_label(rt.object(), "Label", std::move(text), style::kButtonSize, true, ink(onSurface));
  label.auto_size = true;
  button.target = &label;
  return button;
}

engine::Button& make_link(engine::SceneObject& parent, std::string name, std::string text,
                          float top, engine::Vec2 size, engine::Color inkColor, float fontSize) {
  engine::RectTransform& rt = make_row(parent, std::move(name), top, size);
  // A clear hit area the size of the row, so the whole line is easy to tap.
  add_image(rt.object(), engine::Color::clear());
  engine::Button& button = rt.object().add_component<engine::Button>();
  engine::Label& label =
      make_label(rt.object(), "Label", std::move(text), fontSize, true, inkColor);
  label.auto_size = true;
  button.target = &label;
  return button;
}

engine::Label& make_text(engine::SceneObject& parent, std::string name, std::string text, float top,
                         engine::Vec2 size, float fontSize, bool bold, engine::Color inkColor) {
  engine::RectTransform& rt = make_row(parent, std::move(name), top, size);
  engine::Label& label = add_label(rt.object(), std::move(text), fontSize, bold, inkColor);
  label.auto_size = true;
  return label;
}

// Only buttons that exist at the time of the call are found, so one made later stays silent. A
// second call over the same tree adds a second listener, and a press would then ask for the sound
// twice.
void add_click_sounds(engine::SceneObject& root) {
  std::vector<engine::Button*> buttons;
  root.collect_components_in_children(buttons);
  for (engine::Button* button : buttons)
    button->add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });
}

void make_footer_brand(engine::SceneObject& content) {
  // The picture is loaded before any object is made, so a missing one leaves no empty rectangle
  // behind.
  auto texture = load_image("images/logo_wordmark.png");
  if (!texture) return;
  engine::RectTransform& rt = make_rect(content, "FooterBrand", {0.5f, 0.0f}, {0, 16}, {440, 97});
  engine::Image& image = add_image(rt.object(), engine::Color::white().with_alpha(0.45f));
  image.texture = std::move(texture);
  image.preserve_aspect = true;
  image.catches_touches = false;
}

engine::Toggle& make_check_box(engine::SceneObject& parent, std::string name, float top,
                               float left) {
  constexpr float kBox = 72;
  // The anchor is the parent's top left corner: `left` counts rightwards, and `top` is negated to
  // count downwards.
  engine::RectTransform& rt =
      make_rect(parent, std::move(name), {0, 1}, {left, -top}, {kBox, kBox});
  engine::Image& box = add_image(rt.object(), style::kSurface, 16);
  box.outline_width = style::kOutlineWidth;
  box.outline_color = style::kInkSecondary;
  engine::Toggle& toggle = rt.object().add_component<engine::Toggle>();
  // The mark is 72 - 16 = 56 across, which leaves 8 of the box showing on each side.
  engine::RectTransform& mark =
      make_rect(rt.object(), "Checkmark", {0.5f, 0.5f}, {}, {kBox - 16, kBox - 16});
  engine::Image& markImage = add_image(mark.object(), style::kPrimary, 10);
  markImage.catches_touches = false;
  // Without the picture the coloured square alone stands for the tick.
  if (auto check = load_image("icons/check.png")) {
    engine::RectTransform& glyph = make_stretched(mark.object(), "Glyph");
    engine::Image& glyphImage = add_image(glyph.object(), engine::Color::white());
    glyphImage.texture = std::move(check);
    glyphImage.catches_touches = false;
  }
  // The toggle gets the mark's object, which is also the glyph's parent, so square and glyph are
  // switched together.
  toggle.checkmark = &mark.object();
  return toggle;
}

}  // namespace scenes::account_kit
