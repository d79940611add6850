/*
 * Checks the parser that turns session script text into commands, and the helpers that take a
 * recovery code out of a mail or an outbox folder. Parsing is all or nothing: the result is either
 * a script whose commands each remember their source line, or empty with a message that starts
 * with the line number. The tests are tables of input and expected result, and only the outbox
 * test touches the disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/recovery_mail.h"
#include "app/session_script.h"

namespace {

using app::ScriptCommand;
using app::SessionScript;
using Verb = ScriptCommand::Verb;

TEST(SessionScriptTest, ReadsEveryCommand) {
  auto script = SessionScript::Parse(
      "# sign in\n"
      "\n"
      "wait 1.5\n"
      "  press Login:LoginCanvas/SafeArea/Content/EnterButton  \n"
      "type LoginCanvas/SafeArea/Content/UserField ana souza@example.com\n"
      "type LoginCanvas/SafeArea/Content/PasswordField\n"
      "type-code Panels/WriteCode/CodeField\r\n"
      "back\n"
      "screenshot main_menu-1\n"
      "expect-scene MainMenu\n"
      "expect-scene Login 3.5\n"
      "expect-text USUÁRIO OU SENHA INVÁLIDOS\n"
      "unlock stickers:3,6\n"
      "drag -200 40.5\n"
      "wheel 3",
      nullptr);
  ASSERT_TRUE(script);
  struct Expected {
    Verb verb;
    int line;
    std::string target;
    std::string text;
    double seconds;
  };
  const std::vector<Expected> expected = {
      {Verb::Wait, 3, "", "", 1.5},
      {Verb::Press, 4, "Login:LoginCanvas/SafeArea/Content/EnterButton", "", 0},
      {Verb::Type, 5, "LoginCanvas/SafeArea/Content/UserField", "ana souza@example.com", 0},
      {Verb::Type, 6, "LoginCanvas/SafeArea/Content/PasswordField", "", 0},
      {Verb::TypeCode, 7, "Panels/WriteCode/CodeField", "", 0},
      {Verb::Back, 8, "", "", 0},
      {Verb::Screenshot, 9, "main_menu-1", "", 0},
      {Verb::ExpectScene, 10, "MainMenu", "", SessionScript::kDefaultTimeout},
      {Verb::ExpectScene, 11, "Login", "", 3.5},
      {Verb::ExpectText, 12, "", "USUÁRIO OU SENHA INVÁLIDOS", SessionScript::kDefaultTimeout},
      {Verb::Unlock, 13, "stickers:3,6", "", 0},
      {Verb::Drag, 14, "", "", 0},
      {Verb::Wheel, 15, "", "", 0},
  };
  // Must be fatal, since the loop and the fixed indexes below read commands by position.
  ASSERT_EQ(script->commands.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& c = script->commands[i];
    EXPECT_EQ(c.verb, expected[i].verb) << i;
    EXPECT_EQ(c.line, expected[i].line) << i;
    EXPECT_EQ(c.target, expected[i].target) << i;
    EXPECT_EQ(c.text, expected[i].text) << i;
    EXPECT_DOUBLE_EQ(c.seconds, expected[i].seconds) << i;
  }
  // Index 11 is the drag and 12 is the wheel, whose single number is kept in dx.
  EXPECT_FLOAT_EQ(script->commands[11].dx, -200.0f);
  EXPECT_FLOAT_EQ(script->commands[11].dy, 40.5f);
  EXPECT_FLOAT_EQ(script->commands[12].dx, 3.0f);
}

TEST(SessionScriptTest, RefusesBadLinesNamingTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  // A number must fill its whole word and be in range, so 1.5s, -1, nan and 9999 are all refused
  // for wait. Screenshot names with a slash are refused, which keeps a script from choosing
  // another folder.
  const std::vector<Case> cases = {
      {"jump 3", "line 1: unknown command \"jump\""},
      {"wait\n", "line 1: wait takes a number"},
      {"wait -1", "line 1: wait takes a number"},
      {"wait 1.5s", "line 1: wait takes a number"},
      {"wait 9999", "line 1: wait takes a number"},
      {"# ok\nwait nan", "line 2: wait takes a number"},
      {"press", "line 1: press takes one word"},
      {"press A B", "line 1: press takes one word"},
      {"screenshot ../../etc/passwd", "line 1: a screenshot name uses"},
      {"screenshot a/b", "line 1: a screenshot name uses"},
      {"type", "line 1: type takes a path"},
      {"back now", "line 1: back takes nothing"},
      {"expect-scene", "line 1: expect-scene takes a scene name"},
      {"expect-scene Login soon", "line 1: the timeout of expect-scene"},
      {"expect-text   ", "line 1: expect-text takes the text"},
      {"unlock", "line 1: unlock takes one KIND:LIST"},
      {"unlock stickers:1 prints:2", "line 1: unlock takes one KIND:LIST"},
      {"unlock hats:1", "line 1: unlock kind 'hats'"},
      {"drag 100", "line 1: drag takes two distances"},
      {"drag left up", "line 1: drag takes two distances"},
      {"drag 9000 0", "line 1: drag takes two distances"},
      {"wheel", "line 1: wheel takes a number"},
      {"wheel 2 3", "line 1: wheel takes a number"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SessionScript::Parse(c.script, &error)) << c.script;
    // Matches only the start of the message, so the table can leave out the wording that follows.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave: " << error;
  }
}

TEST(SessionScriptTest, AnEmptyScriptHasNoCommands) {
  // A script with nothing to do is a success with no commands, not a parse failure. The error
  // pointer may be null.
  auto script = SessionScript::Parse("\n# nothing\n   \n", nullptr);
  ASSERT_TRUE(script);
  EXPECT_TRUE(script->commands.empty());
}

TEST(RecoveryMailTest, FindsTheCodeInTheMail) {
  struct Case {
    const char* mail;
    std::optional<std::string> code;
  };
  // The code is what follows the "Código:" label, with or without spaces before it and with no
  // fixed length, so 777 counts. A label with nothing after it gives no code.
  const std::vector<Case> cases = {
      {"Subject: x\n\nOlá, Ana!\n\n    Código: 042917\n\nEle vale por 15 minutos", "042917"},
      {"Código:123456", "123456"},
      {"Código: 777\r\n", "777"},
      {"Código:   \n", std::nullopt},
      {"Olá! Nenhum código aqui.", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(app::recovery_mail::CodeIn(c.mail), c.code) << c.mail;
}

TEST(RecoveryMailTest, TheNewestWholeMailWins) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto outbox =
      std::filesystem::temp_directory_path() / ("outbox-test-" + std::to_string(::getpid()));
  // The next check needs the folder to be absent, so leftovers go first.
  std::filesystem::remove_all(outbox);
  EXPECT_EQ(app::recovery_mail::LatestCode(outbox), std::nullopt);  // no folder yet
  std::filesystem::create_directories(outbox);
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(outbox / name) << text;
  };
  // The third mail is written last and has the highest middle number, yet the second must win: its
  // leading number, 1766460005000, is the largest. The order of writing therefore doesn't decide.
  write("1766460000000-000001-42.eml", "Código: 111111\n");
  write("1766460005000-000002-42.eml", "Código: 222222\n");
  write("1766460003000-000003-42.eml", "Código: 333333\n");
  // Still being written, and not a mail: both passed over.
  write(".1766460009000-000004-42.eml.tmp", "Código: 444444\n");
  write("notes.txt", "Código: 555555\n");
  EXPECT_EQ(app::recovery_mail::LatestCode(outbox), "222222");
  std::filesystem::remove_all(outbox);
}

}  // namespace
