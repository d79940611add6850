/*
 * Turns the text of a play script into a list of commands, or into one error message. Parse cuts
 * the text into lines, splits off the verb with FirstWord and hands the rest to that verb's
 * branch, where TakeTarget, Seconds and Amount read the arguments. The helpers pass around views
 * into the caller's text, while a command copies what it keeps into its own strings. The first bad
 * line ends the parse, so a script with a fault yields no commands at all.
 */
#include "app/session_script.h"

#include <charconv>
#include <cmath>

#include "rewards/reward_unlock.h"

namespace app {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return is dropped at the end only, so a script saved with CRLF line ends reads
  // the same as one with plain newlines.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Splits off the first word; `rest` keeps what follows it, trimmed.
std::string_view FirstWord(std::string_view s, std::string_view& rest) {
  // Expects `s` to be trimmed already: a leading blank would give an empty first word.
  std::size_t end = s.find_first_of(" \t");
  if (end == std::string_view::npos) {
    rest = {};
    return s;
  }
  rest = Trim(s.substr(end));
  return s.substr(0, end);
}

std::optional<double> Seconds(std::string_view s) {
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole word must be the number: "1.5s" stops at the "s" and is refused. from_chars also
  // reads "inf" and "nan", hence the isfinite test, and it reports an error for empty input, so a
  // bare "wait" fails here too.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value) || value < 0 ||
      value > 3600)
    return std::nullopt;
  return value;
}

// A signed amount within +-4000 (canvas units or wheel steps).
std::optional<float> Amount(std::string_view s) {
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value) ||
      std::fabs(value) > 4000)
    return std::nullopt;
  return static_cast<float>(value);
}

// Sets the command's verb and its target, the first word of `rest`; `after` keeps what follows
// the target. False when there is no target.
bool TakeTarget(ScriptCommand& c, ScriptCommand::Verb verb, std::string_view rest,
                std::string_view& after) {
  std::string_view target = FirstWord(rest, after);
  if (target.empty()) return false;
  c.verb = verb;
  c.target = target;
  return true;
}

}  // namespace

std::optional<SessionScript> SessionScript::Parse(std::string_view text, std::string* error) {
  SessionScript script;
  int number = 0;
  auto fail = [&](const std::string& why) -> std::optional<SessionScript> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (!text.empty()) {
    // Counted before blank lines and comments are skipped, so an error names the line as an editor
    // shows it.
    ++number;
    std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // A last line without a newline leaves `text` empty, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;

    std::string_view rest;
    std::string_view verb = FirstWord(line, rest);
    ScriptCommand c;
    c.line = number;
    if (verb == "wait") {
      auto s = Seconds(rest);
      if (!s) return fail("wait takes a number of seconds (0 to 3600)");
      c.verb = ScriptCommand::Verb::Wait;
      c.seconds = *s;
    } else if (verb == "press" || verb == "type-code" || verb == "screenshot") {
      const auto kind = verb == "press"       ? ScriptCommand::Verb::Press
                        : verb == "type-code" ? ScriptCommand::Verb::TypeCode
                                              : ScriptCommand::Verb::Screenshot;
      std::string_view extra;
      if (!TakeTarget(c, kind, rest, extra) || !extra.empty())
        return fail(std::string(verb) + " takes one word");
      // A screenshot name becomes a file name: keep it to one plain segment.
      if (c.verb == ScriptCommand::Verb::Screenshot &&
          c.target.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                     "0123456789_-") != std::string::npos)
        return fail("a screenshot name uses letters, digits, '_' and '-' only");
    } else if (verb == "type") {
      std::string_view typed;
      // The typed text may be empty: a path alone is accepted and leaves `text` blank.
      if (!TakeTarget(c, ScriptCommand::Verb::Type, rest, typed))
        return fail("type takes a path and the text");
      c.text = typed;
    } else if (verb == "back") {
      if (!rest.empty()) return fail("back takes nothing");
      c.verb = ScriptCommand::Verb::Back;
    } else if (verb == "expect-scene") {
      std::string_view timeout;
      if (!TakeTarget(c, ScriptCommand::Verb::ExpectScene, rest, timeout))
        return fail("expect-scene takes a scene name");
      c.seconds = kDefaultTimeout;
      if (!timeout.empty()) {
        auto s = Seconds(timeout);
        if (!s) return fail("the timeout of expect-scene is a number of seconds");
        c.seconds = *s;
      }
    } else if (verb == "unlock") {
      std::string_view extra;
      std::string why;
      if (!TakeTarget(c, ScriptCommand::Verb::Unlock, rest, extra) || !extra.empty())
        return fail("unlock takes one KIND:LIST, e.g. stickers:3,6 or prints:all");
      // Parsed only to refuse a bad list while the script is read; the command itself keeps the
      // text in `target`.
      if (!RewardUnlock::Parse(c.target, &why)) return fail(why);
    } else if (verb == "drag") {
      std::string_view second;
      const auto dx = Amount(FirstWord(rest, second));
      // `second` is everything after the first number, so "drag -200 40 7" leaves "40 7", which
      // Amount refuses because of the space.
      const auto dy = Amount(second);
      if (!dx || !dy) return fail("drag takes two distances, right and up (e.g. drag -200 40)");
      c.verb = ScriptCommand::Verb::Drag;
      c.dx = *dx;
      c.dy = *dy;
    } else if (verb == "wheel") {
      const auto steps = Amount(rest);
      if (!steps) return fail("wheel takes a number of steps");
      c.verb = ScriptCommand::Verb::Wheel;
      c.dx = *steps;
    } else if (verb == "expect-text") {
      if (rest.empty()) return fail("expect-text takes the text to find");
      c.verb = ScriptCommand::Verb::ExpectText;
      // The whole rest of the line is the text, spaces included. Unlike with expect-scene, a
      // number at the end is part of what is looked for and not a timeout.
      c.text = rest;
      c.seconds = kDefaultTimeout;
    } else {
      return fail("unknown command \"" + std::string(verb) + "\"");
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace app
