#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/work_queue.h"

namespace engine {

class PicturesFolder;
class Resources;

// The running application as the bridge hands it to plug-ins (the "currentActivity" static
// field of the player class): what a plug-in may need of it on this machine.
struct PluginActivity {
  PicturesFolder* pictures = nullptr;
  const Resources* resources = nullptr;
};

// One argument or answer crossing the bridge.
using PluginValue =
    std::variant<std::monostate, bool, std::string, std::shared_ptr<const PluginActivity>>;

// An instance of a plug-in class. Methods are addressed by name, as on a phone's bridge.
class PluginObject {
 public:
  virtual ~PluginObject() = default;
  // The method's answer, or nothing (with `error` set) when the class has no such method or
  // the arguments do not fit it.
  virtual std::optional<PluginValue> call(std::string_view method,
                                          const std::vector<PluginValue>& args,
                                          std::string* error) = 0;
};

// Reaches plug-in classes by class name and method name. A back end registers the classes it
// provides: on the desktop, plug-ins of ours written in C++; a phone port registers classes
// that forward each call over the phone's own bridge. Game code only ever names classes and
// methods, so it does not change between the two.
class PluginBridge {
 public:
  // The engine's own class, whose static field "currentActivity" is the running application.
  static constexpr const char* kPlayerClass = "engine.player.GamePlayer";
  static constexpr const char* kCurrentActivity = "currentActivity";

  using Constructor = std::function<std::unique_ptr<PluginObject>()>;

  // A later registration under the same name replaces the earlier one.
  void register_class(std::string class_name, Constructor constructor);
  void set_static_field(std::string class_name, std::string field, PluginValue value);
  bool has_class(std::string_view class_name) const;

  // Each of these fails with `error` set (and an error line) when the class or field is
  // unknown; that is the bridge's error, not an answer of the plug-in.
  std::optional<PluginValue> get_static_field(std::string_view class_name, std::string_view field,
                                              std::string* error) const;
  // A new instance made with the class's no-argument constructor.
  std::unique_ptr<PluginObject> create(std::string_view class_name, std::string* error) const;
  // Makes a new instance and calls `method` on it; the answer must be a boolean.
  std::optional<bool> call_bool(std::string_view class_name, std::string_view method,
                                const std::vector<PluginValue>& args, std::string* error) const;

  // The same call run on the bridge's worker, so a plug-in that writes files never stalls a
  // frame; `done` runs once on the main thread (from `poll`) with the answer, or with nothing
  // after a bridge error. A phone back end whose calls are quick may answer on the next poll.
  using BoolAnswer = std::function<void(std::optional<bool> answer)>;
  void call_bool_async(std::string class_name, std::string method, std::vector<PluginValue> args,
                       BoolAnswer done);
  void poll() { work_.poll(); }
  std::size_t pending() const { return work_.pending(); }
  void wait_idle() { work_.wait_idle(); }

 private:
  std::map<std::string, Constructor, std::less<>> classes_;
  std::map<std::string, PluginValue, std::less<>> statics_;  // "class#field"
  WorkQueue work_;  // last: its worker stops before the classes it calls go
};

}  // namespace engine
