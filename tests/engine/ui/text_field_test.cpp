/*
 * Drives text fields through simulated taps, keys and typed text, then checks the text, caret,
 * focus and label that result. The fixture builds one canvas with two live fields, a button and an
 * inactive field, whose listeners record into changes and sends. Input pushed straight through
 * ui.input() needs a frame afterwards before its effect can be read. Expected lengths and caret
 * positions count whole characters, so many samples use accented letters that take two bytes in
 * UTF-8.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using namespace ui_test;
using testing::UiDriver;

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    load(h, "S", [this](Scene& s) {
      SceneObject& canvas = make_canvas(s, "Canvas");
      // The first letter of the name picks the settings: 'E' puts Email at y 1000 with plain text,
      // while 'P' puts Password below it at 800 and masks it.
      for (const char* name : {"Email", "Password"}) {
        Image& img = image_at(canvas, name, 100, name[0] == 'E' ? 1000 : 800, 880, 132,
                              Color::hex("#FFF8EE"));
        img.corner_radius = 24;
        auto& f = img.object().add_component<TextField>();
        f.placeholder = name[0] == 'E' ? "E-MAIL" : "SENHA";
        f.password = name[0] == 'P';
        f.add_listener([this, &f](const std::string& v) {
          changes.emplace_back(f.object().name() + "=" + v);
        });
      }
      Image& send = image_at(canvas, "Send", 100, 500, 880, 132);
      send.object().add_component<Button>().add_listener([this] { ++sends; });
      Image& hidden = image_at(canvas, "Hidden", 100, 300, 880, 132);
      hidden.object().add_component<TextField>();
      hidden.object().set_active(false);  // an inactive field is no Tab stop
    });
    h.advance_frames(1);
    // Only Email gets a submit button. The Enter test relies on Password having none.
    h.component<TextField>("Canvas/Email")->submit_button = h.component<Button>("Canvas/Send");
    email = h.component<TextField>("Canvas/Email");
    password = h.component<TextField>("Canvas/Password");
  }

  // Must stay declared before ui, which is built from it; members are initialised in declaration
  // order.
  testing::Harness h;
  UiDriver ui{h};
  TextField* email = nullptr;
  TextField* password = nullptr;
  std::vector<std::string> changes;
  int sends = 0;
};

TEST_F(TextFieldTest, TypingGoesToTheTappedField) {
  ASSERT_TRUE(ui.type("Canvas/Email", "ana@exemplo.pt"));
  EXPECT_TRUE(email->focused());
  EXPECT_EQ(email->text(), "ana@exemplo.pt");
  EXPECT_EQ(email->text_label->text(), "ana@exemplo.pt");
  EXPECT_FALSE(email->placeholder_label->object().active_self());
  ASSERT_TRUE(ui.type("Canvas/Password", "pão"));
  EXPECT_FALSE(email->focused());
  EXPECT_EQ(password->text(), "pão");
  // A whole typed string arrives as one change, not as one per character: two calls to type give
  // two entries.
  EXPECT_EQ(changes, (std::vector<std::string>{"Email=ana@exemplo.pt", "Password=pão"}));
}

TEST_F(TextFieldTest, PasswordShowsOneDotPerCharacter) {
  // Five characters in seven bytes, as ç and í take two each. Masking by byte would show seven
  // dots.
  ui.type("Canvas/Password", "açaí1");
  EXPECT_EQ(password->shown_text(), "•••••");
  EXPECT_EQ(password->text_label->text(), "•••••");
  EXPECT_EQ(password->text(), "açaí1");
}

TEST_F(TextFieldTest, BackspaceRemovesWholeCharacters) {
  // Four characters in six bytes. Removing a single byte would leave half of ã behind.
  ui.type("Canvas/Email", "maçã");
  ui.key(Key::Backspace);
  EXPECT_EQ(email->text(), "maç");
  ui.key(Key::Backspace);
  EXPECT_EQ(email->text(), "ma");
}

TEST_F(TextFieldTest, EditingKeysWorkAtTheCaret) {
  struct Case {
    const char* start;
    std::vector<Key> keys;
    const char* typed;  // typed after the keys
    const char* text;
    std::size_t caret;
  };
  // The caret counts characters from 0. In the first row it stands at 4 after typing, two Lefts
  // take it to 2, and X goes in there and moves it to 3. In the fifth, Delete at 0 removes m,
  // Right steps over a, and the second Delete removes ç, leaving "aã" with the caret at 1.
  const Case cases[] = {
      {"maçã", {Key::Left, Key::Left}, "X", "maXçã", 3},
      {"maçã", {Key::Home}, ">", ">maçã", 1},
      {"maçã", {Key::Home, Key::End}, "!", "maçã!", 5},
      {"maçã", {Key::Left, Key::Backspace}, "", "maã", 2},
      {"maçã", {Key::Home, Key::Delete, Key::Right, Key::Delete}, "", "aã", 1},
      {"maçã", {Key::Delete}, "", "maçã", 4},                       // nothing after the caret
      {"ab", {Key::Home, Key::Backspace, Key::Left}, "", "ab", 0},  // nothing before it
      {"ab", {Key::Right, Key::Right}, "c", "abc", 3},              // the end holds the caret
  };
  for (const Case& c : cases) {
    // The rows share one field, so the text of the row before has to go first.
    email->set_text("");
    ASSERT_TRUE(ui.type("Canvas/Email", c.start));
    for (Key k : c.keys) ui.key(k);
    if (*c.typed) {
      // Pushed as raw text, so it lands at the caret position the keys left.
      ui.input().push_text(c.typed);
      h.advance_frames(1);
    }
    EXPECT_EQ(email->text(), c.text) << c.start << " -> " << c.text;
    EXPECT_EQ(email->caret(), c.caret) << c.text;
  }
}

TEST_F(TextFieldTest, TheCaretStaysInViewOfALongEntry) {
  // 91 characters, too many for the field's width. The label then holds only the stretch in view,
  // while text() keeps the whole entry.
  ASSERT_TRUE(ui.type("Canvas/Email", std::string(80, 'a') + "@exemplo.pt"));
  const std::string end = email->text_label->text();
  EXPECT_LT(end.size(), email->text().size());
  EXPECT_EQ(end.substr(end.size() - 3), ".pt");  // at the end: the end shows
  ui.key(Key::Home);
  const std::string start = email->text_label->text();
  EXPECT_EQ(start, email->text().substr(0, start.size()));  // at the start: the start shows
}

TEST_F(TextFieldTest, TabMovesBetweenTheScreensFields) {
  ui.key(Key::Tab);  // nothing focused: the first field
  EXPECT_TRUE(email->focused());
  ui.key(Key::Tab);
  EXPECT_TRUE(password->focused());
  EXPECT_FALSE(email->focused());
  ui.key(Key::Tab);  // the hidden field is passed over, round to the first
  EXPECT_TRUE(email->focused());
  // Going back from the first field wraps round to the last active one.
  ui.key(Key::BackTab);
  EXPECT_TRUE(password->focused());
  ui.input().push_text("x");
  h.advance_frames(1);
  EXPECT_EQ(password->text(), "x");
}

TEST_F(TextFieldTest, EnterPressesTheScreensButtonWhenItCanBePressed) {
  ui.type("Canvas/Email", "x");
  ui.key(Key::Enter);
  EXPECT_EQ(sends, 1);
  // From here Enter in Email must leave sends at 1, since the button no longer accepts presses.
  h.component<Button>("Canvas/Send")->set_interactable(false);
  ui.type("Canvas/Email", "y");
  ui.key(Key::Enter);
  EXPECT_EQ(sends, 1);
  ui.type("Canvas/Password", "z");  // a field without a button only ends its edit
  ui.key(Key::Enter);
  EXPECT_EQ(sends, 1);
  EXPECT_FALSE(password->focused());
}

TEST_F(TextFieldTest, EscapeIsTheBackActionEvenWhileTyping) {
  ui.type("Canvas/Email", "x");
  ui.input().push_key(Key::Escape);
  h.advance_frames(1);
  EXPECT_TRUE(ui.input().back_pressed_this_frame());
  EXPECT_EQ(email->text(), "x");
}

TEST_F(TextFieldTest, PasteFlattensLinesAndDropsControlCharacters) {
  // The \r\n pair becomes one space, not two; the tab, the \x01 and the final newline leave
  // nothing in the result.
  ui.paste("Canvas/Email", "ana@\r\nexemplo.pt\t\x01\n");
  EXPECT_EQ(email->text(), "ana@ exemplo.pt");
  email->set_text("a\xC3");  // a cut-off character never gets in
  EXPECT_EQ(email->text(), "a");
}

TEST_F(TextFieldTest, CharacterLimitCountsCharacters) {
  // The limit keeps "ção", which is three characters but five bytes, and drops the fourth
  // character typed.
  email->character_limit = 3;
  ui.type("Canvas/Email", "çãoé");
  EXPECT_EQ(email->text(), "ção");
}

TEST_F(TextFieldTest, CaretBlinksAtOneHertzOnGameTimeAndBorderShowsFocus) {
  EXPECT_EQ(email->frame->outline_color, email->border_color);
  ui.press("Canvas/Email");
  EXPECT_EQ(email->frame->outline_color, email->focused_border_color);
  // Focused on the release frame; sample the caret at quarter seconds, off the half-second
  // edges where the step's rounding would decide.
  h.advance_frames(8);
  // Eight samples a quarter second apart span two full blink cycles.
  std::vector<bool> seen;
  for (int i = 0; i < 8; ++i) {
    seen.push_back(email->caret_visible());
    h.advance_seconds(0.25);
  }
  // One second per cycle: lit for half of it. The phase depends on the frame of the focus.
  int lit = 0;
  for (bool b : seen) lit += b;
  EXPECT_EQ(lit, 4);
  // Samples four apart are one second apart and must agree; samples 0 and 2 are half a second
  // apart and must differ. Together they fix the period without knowing the phase.
  for (int i = 0; i + 4 < 8; ++i) EXPECT_EQ(seen[i], seen[i + 4]) << i;
  EXPECT_NE(seen[0], seen[2]);
}

TEST_F(TextFieldTest, TappingElsewhereEndsTheEdit) {
  std::string ended;
  email->add_end_edit_listener([&](const std::string& v) { ended = v; });
  ui.type("Canvas/Email", "x");
  ui.tap({50, 50});
  EXPECT_FALSE(email->focused());
  EXPECT_EQ(ended, "x");
  ui.input().push_text("y");  // nobody has the keyboard now
  h.advance_frames(1);
  EXPECT_EQ(email->text(), "x");
}

TEST_F(TextFieldTest, EnterEndsTheEditAndFieldGoingAwayReleasesTheKeyboard) {
  ui.type("Canvas/Email", "x");
  ui.key(Key::Enter);
  EXPECT_FALSE(email->focused());
  EXPECT_EQ(ui.input().focused_field(), nullptr);
  ui.press("Canvas/Password");
  // The cached password pointer must not be used after this, so the rest of the test asks only
  // ui.input().
  h.find("Canvas/Password")->destroy();
  h.advance_frames(1);
  EXPECT_EQ(ui.input().focused_field(), nullptr);
  ui.input().push_text("z");
  h.advance_frames(1);  // must not reach the destroyed field
}

}  // namespace
}  // namespace engine
