#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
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
    });
    h.advance_frames(1);
    email = h.component<TextField>("Canvas/Email");
    password = h.component<TextField>("Canvas/Password");
  }

  testing::Harness h;
  UiDriver ui{h};
  TextField* email = nullptr;
  TextField* password = nullptr;
  std::vector<std::string> changes;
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
  EXPECT_EQ(changes, (std::vector<std::string>{"Email=ana@exemplo.pt", "Password=pão"}));
}

TEST_F(TextFieldTest, PasswordShowsOneDotPerCharacter) {
  ui.type("Canvas/Password", "açaí1");
  EXPECT_EQ(password->shown_text(), "•••••");
  EXPECT_EQ(password->text_label->text(), "•••••");
  EXPECT_EQ(password->text(), "açaí1");
}

TEST_F(TextFieldTest, BackspaceRemovesWholeCharacters) {
  ui.type("Canvas/Email", "maçã");
  ui.key(Key::Backspace);
  EXPECT_EQ(email->text(), "maç");
  ui.key(Key::Backspace);
  EXPECT_EQ(email->text(), "ma");
}

TEST_F(TextFieldTest, PasteFlattensLinesAndDropsControlCharacters) {
  ui.paste("Canvas/Email", "ana@\r\nexemplo.pt\t\x01\n");
  EXPECT_EQ(email->text(), "ana@ exemplo.pt");
  email->set_text("a\xC3");  // a cut-off character never gets in
  EXPECT_EQ(email->text(), "a");
}

TEST_F(TextFieldTest, CharacterLimitCountsCharacters) {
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
  std::vector<bool> seen;
  for (int i = 0; i < 8; ++i) {
    seen.push_back(email->caret_visible());
    h.advance_seconds(0.25);
  }
  // One second per cycle: lit for half of it. The phase depends on the frame of the focus.
  int lit = 0;
  for (bool b : seen) lit += b;
  EXPECT_EQ(lit, 4);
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
  h.find("Canvas/Password")->destroy();
  h.advance_frames(1);
  EXPECT_EQ(ui.input().focused_field(), nullptr);
  ui.input().push_text("z");
  h.advance_frames(1);  // must not reach the destroyed field
}

}  // namespace
}  // namespace engine
