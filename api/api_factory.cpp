/*
 * Collects endpoint factories while statics are initialised, then builds one object from each on
 * the first `Initialize`. `Find` looks objects up by type and triggers an offline initialisation
 * if none has happened. All state sits in one `Registry`, with no locking around it.
 */
#include "api/api_factory.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "api/test_api.h"

namespace API {
namespace {

struct Registry {
  std::vector<std::pair<std::type_index, std::function<std::unique_ptr<BaseApi>()>>> factories;
  // `_apis` and the transport they share; `_isInitialized` is "the map exists".
  std::optional<std::map<std::type_index, std::unique_ptr<BaseApi>>> _apis;
  std::unique_ptr<IApi> api;
};

// Built on first use, because registrations run from statics in other source files, whose order
// across files is not fixed.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void APIFactory::Initialize(std::string basePath, std::unique_ptr<IApi> post, bool debugMode) {
  Registry& r = registry();
  if (r._apis) return;
  if (!post) post = std::make_unique<TestApi>();
  r.api = std::move(post);
  // From here `IsInitialized()` is true, so a lookup made while the loop runs does not start a
  // second initialisation.
  r._apis.emplace();
  for (const auto& [type, factory] : r.factories) {
    std::unique_ptr<BaseApi> instance = factory ? factory() : nullptr;
    if (!instance) continue;
    instance->Initialize(basePath, *r.api, debugMode);
    r._apis->emplace(type, std::move(instance));
  }
}

bool APIFactory::IsInitialized() {
  return registry()._apis.has_value();
}

BaseApi* APIFactory::Find(std::type_index type) {
  if (!IsInitialized()) Initialize("", std::make_unique<TestApi>(), true);
  auto& apis = *registry()._apis;
  auto it = apis.find(type);
  return it == apis.end() ? nullptr : it->second.get();
}

bool APIFactory::Register(std::type_index type, Factory factory) {
  auto& factories = registry().factories;
  // A repeated type keeps its first factory and still reports success.
  for (const auto& entry : factories)
    if (entry.first == type) return true;
  factories.emplace_back(type, std::move(factory));
  return true;
}

void APIFactory::ResetForTesting() {
  Registry& r = registry();
  // Endpoints go before the transport they point to; the factories stay, so a later `Initialize`
  // can build everything again.
  r._apis.reset();
  r.api.reset();
}

}  // namespace API
