/*
 * Keeps one line of UTF-8 text with a byte offset as the caret, and shows it through child labels
 * and a caret image. Text entering by set_text(), insert_text() or paste() passes through
 * printable(), which is why the rest can step over bytes without checking them. Edits move the
 * caret, then call changed(), which redraws before telling listeners. refresh_looks() derives all
 * visuals from the state and also runs on each late update.
 */
#include "engine/ui/text_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/ui_object.h"

namespace engine {

namespace {

// Counts the bytes that start a character, so a two-byte "é" counts once. This relies on
// well-formed UTF-8.
std::size_t count_code_points(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset one character after or before `at`.
std::size_t next_boundary(const std::string& s, std::size_t at) {
  // At the end the offset stays put, so repeated steps stop there.
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && continuation(s[at])) ++at;
  return at;
}
std::size_t previous_boundary(const std::string& s, std::size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && continuation(s[at])) --at;
  return at;
}

double game_time() {
  return Runtime::exists() ? Runtime::current().time().time() : 0;
}

// Only whole, printable code points get in: a stray continuation byte or a control character
// from a paste would otherwise corrupt what the label draws.
std::string printable(std::string_view in) {
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    // The top bits of the first byte give the length: 0xC3 shifted right by 5 is 6, so two bytes.
    // A continuation byte matches no case and gets 0.
    std::size_t len = c < 0x80           ? 1
                      : (c >> 5) == 0x6  ? 2
                      : (c >> 4) == 0xE  ? 3
                      : (c >> 3) == 0x1E ? 4
                                         : 0;
    if (len == 0 || i + len > in.size()) {
      // Skips just one byte, so that a good character right after a broken one is still found.
      ++i;
      continue;
    }
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(in[i + k]) & 0xC0) != 0x80) ok = false;
    if (!ok) {
      ++i;
      continue;
    }
    // Of the one-byte characters, those below 0x20 and 0x7F are dropped, so a line break never
    // reaches text_.
    if (len > 1 || (c >= 0x20 && c != 0x7F)) out.append(in.substr(i, len));
    i += len;
  }
  return out;
}

Label& make_label(SceneObject& parent, const char* name, float padding, float size) {
  RectTransform& rt = add_ui_child(parent, name);
  rt.stretch_to_parent();
  // Takes the padding off both sides: a field 400 wide with padding 32 leaves 336.
  rt.size_delta = {-2 * padding, 0};
  Label& label = rt.object().add_component<Label>();
  label.font_size = size;
  label.h_align = HorizontalAlign::Left;
  label.v_align = VerticalAlign::Middle;
  label.wrap = false;
  return label;
}

}  // namespace

void TextField::set_text(std::string text) {
  // Filtered before the comparison, so input that differs only in dropped characters notifies
  // nobody. character_limit is not applied here, only in insert_text().
  text = printable(text);
  if (text == text_) return;
  text_ = std::move(text);
  caret_byte_ = text_.size();
  changed();
}

void TextField::set_text_without_notify(std::string text) {
  text_ = printable(text);
  // The old offset could lie past the end of the new text or inside one of its characters.
  caret_byte_ = text_.size();
  refresh_looks();
}

void TextField::add_listener(std::function<void(const std::string&)> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void TextField::add_end_edit_listener(std::function<void(const std::string&)> listener) {
  if (listener) end_edit_listeners_.push_back(std::move(listener));
}

void TextField::remove_all_listeners() {
  listeners_.clear();
  end_edit_listeners_.clear();
}

void TextField::focus() {
  if (!interactable || !CanvasGroup::effective_interactable(object())) return;
  if (Input::exists()) Input::current().set_focused_field(this);
  // A tap on a field that already has focus leaves its caret and blink phase alone.
  if (!focused_) {
    focus_time_ = game_time();
    caret_byte_ = text_.size();
  }
  focused_ = true;
  refresh_looks();
}

void TextField::blur() {
  if (Input::exists()) Input::current().release_focus(this);
  if (!focused_) return;
  // Cleared before the listeners run, so one that calls blur() again returns early and the end of
  // the edit is reported once.
  focused_ = false;
  refresh_looks();
  // Iterates over a copy, because a listener may add or remove listeners while the loop runs.
  auto listeners = end_edit_listeners_;
  for (auto& l : listeners)
    if (l) l(text_);
}

void TextField::insert_text(std::string_view utf8) {
  std::string add = printable(utf8);
  if (add.empty()) return;
  if (character_limit > 0) {
    // The min keeps the unsigned subtraction from wrapping: with a limit of 10 and 12 characters
    // already set, the room is 0.
    std::size_t room = static_cast<std::size_t>(character_limit) -
                       std::min<std::size_t>(count_code_points(text_), character_limit);
    std::size_t i = 0, taken = 0;
    while (i < add.size() && taken < room) {
      ++i;
      while (i < add.size() && (static_cast<unsigned char>(add[i]) & 0xC0) == 0x80) ++i;
      ++taken;
    }
    // `i` stands on a character boundary, so the cut leaves no partial character.
    add.resize(i);
    if (add.empty()) return;
  }
  caret_byte_ = std::min(caret_byte_, text_.size());
  text_.insert(caret_byte_, add);
  caret_byte_ += add.size();
  // Typing keeps the caret lit, as on a phone.
  focus_time_ = game_time();
  changed();
}

void TextField::paste(std::string_view utf8) {
  // One line: line breaks from the clipboard join the words, tabs become spaces.
  std::string flat;
  for (char c : utf8) {
    // Dropping it makes a "\r\n" pair count as one break. A run of breaks and tabs gives one
    // space, and none at the very start.
    if (c == '\r') continue;
    if (c == '\n' || c == '\t') {
      if (!flat.empty() && flat.back() != ' ') flat += ' ';
      continue;
    }
    flat += c;
  }
  // Filtering comes before the trim; otherwise a trailing control character would shield the
  // spaces in front of it.
  flat = printable(flat);
  while (!flat.empty() && flat.back() == ' ') flat.pop_back();
  insert_text(flat);
}

void TextField::backspace() {
  caret_byte_ = std::min(caret_byte_, text_.size());
  if (caret_byte_ == 0) return;
  // Removes one code point, not one byte. A symbol built from several code points goes away piece
  // by piece.
  const std::size_t from = previous_boundary(text_, caret_byte_);
  text_.erase(from, caret_byte_ - from);
  caret_byte_ = from;
  focus_time_ = game_time();
  changed();
}

void TextField::delete_forward() {
  caret_byte_ = std::min(caret_byte_, text_.size());
  if (caret_byte_ == text_.size()) return;
  text_.erase(caret_byte_, next_boundary(text_, caret_byte_) - caret_byte_);
  focus_time_ = game_time();
  changed();
}

void TextField::move_caret(int characters) {
  // At most one of the two loops runs, depending on the sign; at either end further steps change
  // nothing.
  for (; characters > 0; --characters) caret_byte_ = next_boundary(text_, caret_byte_);
  for (; characters < 0; ++characters) caret_byte_ = previous_boundary(text_, caret_byte_);
  focus_time_ = game_time();
  refresh_looks();
}

void TextField::caret_to_start() {
  caret_byte_ = 0;
  focus_time_ = game_time();
  refresh_looks();
}

void TextField::caret_to_end() {
  caret_byte_ = text_.size();
  focus_time_ = game_time();
  refresh_looks();
}

std::size_t TextField::caret() const {
  return count_code_points(std::string_view(text_).substr(0, std::min(caret_byte_, text_.size())));
}

void TextField::submit() {
  // Comes first so that the end-edit listeners see the final text before the button acts, and the
  // checks below see any change they made to the button.
  blur();
  // As a form's Enter: the screen's action, when it could be pressed by hand now.
  if (submit_button && submit_button->object().active_in_hierarchy() &&
      submit_button->accepts_clicks())
    submit_button->click();
}

std::string TextField::shown_text() const {
  if (!password) return text_;
  std::string out;
  for (std::size_t n = count_code_points(text_); n > 0; --n) out += kMaskCharacter;
  return out;
}

bool TextField::caret_visible() const {
  if (!focused_) return false;
  const double since = game_time() - focus_time_;
  // Lit for the first half of each second: 2.3 s after focus or the last edit it shows, at 2.7 s
  // it does not. The max covers a clock that has gone back.
  return std::fmod(std::max(0.0, since), 1.0) < 0.5;
}

void TextField::on_click(const PointerEvent&) {
  focus();
}

void TextField::on_wake() {
  if (!frame) frame = object().get_component<Image>();
  if (frame && frame->outline_width <= 0) frame->outline_width = 4;
  if (!placeholder_label)
    placeholder_label = &make_label(object(), "Placeholder", padding, font_size);
  if (!text_label) text_label = &make_label(object(), "Text", padding, font_size);
  if (!caret_) {
    RectTransform& rt = add_ui_child(object(), "Caret");
    // Anchor and pivot at the left middle make anchored_position.x the distance from the field's
    // left edge to the caret.
    rt.anchor_min = rt.anchor_max = {0, 0.5f};
    rt.pivot = {0, 0.5f};
    rt.size_delta = {4, font_size * 1.1f};
    caret_ = &rt.object().add_component<Image>();
    caret_->catches_touches = false;
  }
  refresh_looks();
}

void TextField::on_disable() {
  if (Input::exists()) Input::current().release_focus(this);
  // Unlike blur(), this method does not itself run the end-edit listeners.
  focused_ = false;
}

void TextField::on_late_update() {
  // The blink and the public fields, such as colours and placeholder, change without a call to
  // this class, so the looks are derived again each frame.
  refresh_looks();
}

void TextField::changed() {
  refresh_looks();
  // A copy again, so listeners may change the list. Each gets text_ as it stands at its turn,
  // including an edit made by an earlier listener.
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (l) l(text_);
}

void TextField::refresh_looks() {
  if (frame) frame->outline_color = focused_ ? focused_border_color : border_color;
  float text_width = 0;
  if (text_label) {
    // A copy that the trimming below may cut; text_ itself stays whole.
    std::string shown = shown_text();
    // The caret's byte in what is shown: a mask has its own bytes per character.
    std::size_t at = password ? caret() * std::string_view(kMaskCharacter).size()
                              : std::min(caret_byte_, text_.size());
    float room = 0;
    if (RectTransform* rt = text_label->rect_transform()) room = rt->size().x;
    TextMetrics& m = TextMetrics::current();
    auto width = [&](std::string_view t) {
      return m.width(std::string(t), text_label->font_size, text_label->bold);
    };
    // A long entry scrolls to keep the caret in view: the start goes first, then what lies
    // beyond the right edge.
    while (at > 0 && room > 0 && width(std::string_view(shown).substr(0, at)) > room) {
      const std::size_t cut = next_boundary(shown, 0);
      // Drops one whole character from the front and moves the caret offset back by the same
      // bytes, so it keeps pointing at the same place.
      shown.erase(0, cut);
      at -= std::min(at, cut);
    }
    while (shown.size() > at && room > 0 && width(shown) > room)
      shown.erase(previous_boundary(shown, shown.size()));
    // Measured after the trimming, so the caret image lands where the visible text puts it.
    text_width = width(std::string_view(shown).substr(0, at));
    text_label->set_text(std::move(shown));
    text_label->color = text_color;
    text_label->object().set_active(!text_.empty());
  }
  if (placeholder_label) {
    placeholder_label->set_text(placeholder);
    placeholder_label->color = placeholder_color;
    placeholder_label->object().set_active(text_.empty());
  }
  if (caret_) {
    if (RectTransform* rt = caret_->rect_transform())
      rt->anchored_position = {padding + text_width + 2, 0};
    caret_->color = text_color;
    caret_->object().set_active(caret_visible());
  }
}

}  // namespace engine
