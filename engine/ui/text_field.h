#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Button;
class Image;
class Label;

// A one-line text entry. A tap focuses it (the frame's outline turns to the focus colour and a
// caret blinks at 1 Hz on game time, at the end of the text); typed and pasted text goes in at
// the caret; Left/Right/Home/End move it; Backspace removes the character before it and Delete
// the one after; Enter ends the edit and presses `submit_button`. Passwords show one "•" per
// character.
//
// The labels and the frame may be given by the builder; any left null is made on wake as a
// child (text and placeholder labels, caret), or taken from the Image on the object (frame).
class TextField : public Component, public PointerHandler {
 public:
  static constexpr const char* kMaskCharacter = "\xE2\x80\xA2";  // "•"

  const std::string& text() const { return text_; }
  // Notifies the value-changed listeners when the text changes.
  void set_text(std::string text);
  void set_text_without_notify(std::string text);
  void add_listener(std::function<void(const std::string&)> listener);
  void add_end_edit_listener(std::function<void(const std::string&)> listener);
  void remove_all_listeners();

  bool password = false;
  std::string placeholder;
  int character_limit = 0;  // 0: no limit; counted in characters, not bytes
  bool interactable = true;

  // The button Enter presses (the screen's primary action), when it takes clicks; may be null.
  Button* submit_button = nullptr;

  Label* text_label = nullptr;
  Label* placeholder_label = nullptr;
  Image* frame = nullptr;
  Color border_color = Color::hex("#CFC6E0");
  Color focused_border_color = Color::hex("#E07A3F");
  Color text_color = Color::hex("#2B2233");
  Color placeholder_color = Color::hex("#8A7F92");
  float font_size = 44;
  float padding = 32;  // from the frame's left edge to the text

  bool focused() const { return focused_; }
  void focus();
  void blur();

  // Keyboard entry while focused (the input system calls these).
  void insert_text(std::string_view utf8);
  void paste(std::string_view utf8);
  void backspace();
  void delete_forward();
  // Moves the caret by whole characters (negative: left), clamped to the text.
  void move_caret(int characters);
  void caret_to_start();
  void caret_to_end();
  void submit();
  // The caret's place, in characters from the start.
  std::size_t caret() const;

  // What the text label shows (the text, or its mask).
  std::string shown_text() const;
  bool caret_visible() const;

  bool takes_presses() const override { return true; }
  void on_click(const PointerEvent&) override;

 protected:
  void on_wake() override;
  void on_disable() override;
  void on_late_update() override;

 private:
  void changed();
  void refresh_looks();

  std::string text_;
  std::size_t caret_byte_ = 0;  // always on a character boundary of text_
  std::vector<std::function<void(const std::string&)>> listeners_;
  std::vector<std::function<void(const std::string&)>> end_edit_listeners_;
  bool focused_ = false;
  double focus_time_ = 0;
  Image* caret_ = nullptr;
};

}  // namespace engine
