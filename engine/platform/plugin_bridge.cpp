/*
 * Looks up plug-in classes and static fields by name in two maps and turns a call by name into a
 * virtual call on an instance made for that call. Lookup failures and answers of the wrong type
 * are logged and come back empty. A synchronous call runs on the caller's thread. An asynchronous
 * one makes its instance there too, runs the method as queued work, and hands back a closure that
 * delivers the answer. A class must be registered before a call names it.
 */
#include "engine/platform/plugin_bridge.h"

#include "engine/log/log.h"
#include "engine/platform/pictures_folder.h"

namespace engine {

namespace {

// The '#' joins both names into one map key: class "a.B" with field "c" gives "a.B#c".
std::string static_key(std::string_view class_name, std::string_view field) {
  std::string key(class_name);
  key += '#';
  key += field;
  return key;
}

// Returning nullopt_t lets callers with different optional types return the result directly. The
// log line is built first, because the move below empties `why`.
std::nullopt_t fail(std::string* error, std::string why) {
  log::error("plug-in bridge: " + why);
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

void PluginBridge::register_class(std::string class_name, Constructor constructor) {
  classes_[std::move(class_name)] = std::move(constructor);
}

void PluginBridge::set_static_field(std::string class_name, std::string field, PluginValue value) {
  statics_[static_key(class_name, field)] = std::move(value);
}

bool PluginBridge::has_class(std::string_view class_name) const {
  return classes_.find(class_name) != classes_.end();
}

std::optional<PluginValue> PluginBridge::get_static_field(std::string_view class_name,
                                                          std::string_view field,
                                                          std::string* error) const {
  auto it = statics_.find(static_key(class_name, field));
  if (it == statics_.end())
    return fail(error,
                "no static field " + std::string(field) + " on class " + std::string(class_name));
  return it->second;
}

std::unique_ptr<PluginObject> PluginBridge::create(std::string_view class_name,
                                                   std::string* error) const {
  auto it = classes_.find(class_name);
  // An empty constructor counts as unregistered, since calling an empty std::function throws.
  if (it == classes_.end() || !it->second) {
    fail(error, "class " + std::string(class_name) + " is not registered");
    return nullptr;
  }
  auto instance = it->second();
  if (!instance) fail(error, "class " + std::string(class_name) + " could not be constructed");
  return instance;
}

std::optional<bool> PluginBridge::call_bool(std::string_view class_name, std::string_view method,
                                            const std::vector<PluginValue>& args,
                                            std::string* error) const {
  auto instance = create(class_name, error);
  if (!instance) return std::nullopt;
  std::string why;
  auto answer = instance->call(method, args, &why);
  if (!answer)
    return fail(error, std::string(class_name) + "." + std::string(method) + ": " +
                           (why.empty() ? "no such method" : why));
  // Nothing is converted: a string answer "true" is still an error here.
  if (const bool* b = std::get_if<bool>(&*answer)) return *b;
  return fail(error,
              std::string(class_name) + "." + std::string(method) + " did not answer a boolean");
}

void PluginBridge::call_bool_async(std::string class_name, std::string method,
                                   std::vector<PluginValue> args, BoolAnswer done) {
  // The instance is made here and used only by the worker; the application's pictures folder
  // is settled first, so the worker only reads it.
  for (const PluginValue& arg : args)
    if (const auto* activity = std::get_if<std::shared_ptr<const PluginActivity>>(&arg))
      if (*activity && (*activity)->pictures) (*activity)->pictures->path();
  // No error text is collected because create has already logged the failure. A null instance is
  // still posted, so `done` hears of it like any other failure. Shared ownership keeps the closure
  // copyable.
  std::shared_ptr<PluginObject> instance = create(class_name, nullptr);
  work_.post([instance, class_name = std::move(class_name), method = std::move(method),
              args = std::move(args), done = std::move(done)]() -> std::function<void()> {
    std::optional<bool> answer;
    if (instance) {
      std::string why;
      auto value = instance->call(method, args, &why);
      const bool* b = value ? std::get_if<bool>(&*value) : nullptr;
      if (b)
        answer = *b;
      else
        log::error("plug-in bridge: " + class_name + "." + method + ": " +
                   (why.empty() ? "no boolean answer" : why));
    }
    return [done, answer] {
      if (done) done(answer);
    };
  });
}

}  // namespace engine
