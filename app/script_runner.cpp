/*
 * Plays a session script against a running game, one command at a time. Each command becomes input
 * through the UI driver, frames on the harness, or a check of what the screen shows. The two
 * expectations poll SceneShown or TextShown through run_until, so they tolerate slow loads and
 * answers up to their own time limit. A command that fails logs its script line and ends the whole
 * script.
 */
#include "app/script_runner.h"

#include "rewards/all_rewards.h"
#include "rewards/reward_unlock.h"

#include <system_error>
#include <vector>

#include "app/recovery_mail.h"
#include "app/run_until.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "shell/fade_manager.h"

namespace app {

ScriptRunner::ScriptRunner(engine::testing::Harness& harness, engine::testing::UiDriver& driver,
                           std::filesystem::path screenshots, std::filesystem::path outbox)
    : harness_(harness),
      driver_(driver),
      screenshots_(std::move(screenshots)),
      outbox_(std::move(outbox)) {}

namespace {

// How opaque an object is drawn: its label colour times every canvas group above it. A panel
// faded out (a hidden step of a form) still holds its labels, but shows none of them.
float ShownAlpha(const engine::Label& label) {
  // A label at alpha 1 under groups of 0.5 and 0.8 comes to 0.4, which TextShown treats as hidden
  // because it asks for more than 0.5.
  float alpha = label.color.a;
  for (const engine::SceneObject* o = &label.object(); o; o = o->parent())
    if (const auto* group = o->get_component<engine::CanvasGroup>()) alpha *= group->alpha();
  return alpha;
}

}  // namespace

// Looks through all live scenes, not just the active one, and matches any part of a label, so
// "Play" is also found in "Play again".
bool ScriptRunner::TextShown(const std::string& text) {
  for (engine::Scene* scene : engine::Runtime::current().scenes().live_scenes()) {
    for (const auto& root : scene->roots()) {
      std::vector<engine::Label*> labels;
      root->collect_components_in_children(labels);
      for (const engine::Label* label : labels)
        if (label->is_active_and_enabled() && ShownAlpha(*label) > 0.5f &&
            label->text().find(text) != std::string::npos)
          return true;
    }
  }
  return false;
}

bool ScriptRunner::SceneShown(const std::string& scene) {
  engine::Scene* active = engine::Runtime::current().scenes().active_scene();
  if (!active || active->name() != scene) return false;
  auto* fade = shell::FadeManager::instance;
  // The scene counts as shown only once the fade is fully clear, so that the next command does not
  // act on a covered screen. With no fade manager or background there is nothing to wait for.
  return !fade || !fade->fadeBackground || fade->fadeBackground->alpha() <= 0.0f;
}

// The result is false in every case, so that callers can log and leave with one return statement.
bool ScriptRunner::Fail(const ScriptCommand& command, const std::string& why) const {
  engine::log::error("script line " + std::to_string(command.line) + ": " + why);
  return false;
}

bool ScriptRunner::Type(const ScriptCommand& command, const std::string& text) {
  auto* field = harness_.component<engine::TextField>(command.target);
  if (!field) return Fail(command, "no text field at " + command.target);
  // Emptied first, so that what the field held before does not mix with the new text.
  field->set_text({});
  if (!driver_.type(command.target, text))
    return Fail(command, "the field at " + command.target + " could not be typed into");
  // The count only: typed text may be a password or a code.
  engine::log::info("script: typed " + std::to_string(text.size()) + " bytes into " +
                    command.target);
  return true;
}

bool ScriptRunner::Run(const ScriptCommand& c) {
  using Verb = ScriptCommand::Verb;
  switch (c.verb) {
    // The time is rounded to the nearest whole frame: 0.5 s at a step of 1/60 s gives 30.5, cut to
    // 30 frames.
    case Verb::Wait: {
      // Game time, during which requests in flight still take their real time.
      const int frames = static_cast<int>(c.seconds / harness_.step() + 0.5);
      for (int i = 0; i < frames; ++i) {
        auto& http = engine::HttpClient::shared();
        if (http.pending() > 0) http.poll_wait(20);
        harness_.advance_frames(1);
      }
      return true;
    }
    case Verb::Press:
      if (!driver_.press(c.target))
        return Fail(c, "nothing to press at " + c.target + " (missing, covered or disabled)");
      return true;
    case Verb::Type:
      return Type(c, c.text);
    case Verb::TypeCode: {
      // The outbox is read when the command runs, so a mail caused by an earlier command of the
      // same script can be found.
      auto code = recovery_mail::LatestCode(outbox_);
      if (!code) return Fail(c, "no recovery e-mail with a code in " + outbox_.string());
      return Type(c, *code);
    }
    case Verb::Back:
      driver_.back();
      return true;
    case Verb::Screenshot: {
      // Passing `ec` keeps a folder error from throwing.
      std::error_code ec;
      std::filesystem::create_directories(screenshots_, ec);
      auto file = screenshots_ / (c.target + ".png");
      if (!driver_.screenshot(file)) return Fail(c, "could not write " + file.string());
      ++screenshots_written_;
      engine::log::info("script: screenshot " + file.string());
      return true;
    }
    case Verb::ExpectScene:
      if (!run_until(
              harness_, [&] { return SceneShown(c.target); }, c.seconds)) {
        // The name in the message can be the expected scene itself; then it was active but the
        // fade had not cleared in time.
        auto* active = harness_.scenes().active_scene();
        return Fail(c, "expected the scene " + c.target + ", still on " +
                           (active ? active->name() : std::string("no scene")));
      }
      return true;
    case Verb::Unlock: {
      auto unlock = RewardUnlock::Parse(c.target, nullptr);
      if (!unlock) return Fail(c, "bad unlock " + c.target);
      const int n = unlock->Apply(*AllRewards::Load());
      engine::log::info("script: unlocked " + std::to_string(n) + " rewards (" + c.target + ")");
      return true;
    }
    case Verb::Drag: {
      // Through the middle of the reference canvas, where a camera view lies under the UI.
      const engine::Vec2 middle{540, 960};
      // The drag is centred on the middle: a dx of 200 and a dy of 0 go from (440, 960) to (640,
      // 960).
      const engine::Vec2 half{c.dx * 0.5f, c.dy * 0.5f};
      driver_.drag(middle - half, middle + half, 8);
      return true;
    }
    // The wheel amount travels in `dx`. One frame runs straight away, so the push is not left
    // waiting for the next command.
    case Verb::Wheel:
      if (!engine::Input::exists()) return Fail(c, "no input to send the wheel to");
      engine::Input::current().push_wheel({540, 960}, c.dx);
      harness_.advance_frames(1);
      return true;
    case Verb::ExpectText:
      if (!run_until(
              harness_, [&] { return TextShown(c.text); }, c.seconds))
        return Fail(c, "no label shows \"" + c.text + "\"");
      return true;
  }
  // Every case above returns, so only a verb without a case gets here.
  return Fail(c, "unknown command");
}

// Stops at the first failure, since later commands build on the state left by earlier ones. An
// empty script succeeds.
bool ScriptRunner::Run(const SessionScript& script) {
  for (const auto& command : script.commands)
    if (!Run(command)) return false;
  return true;
}

}  // namespace app
