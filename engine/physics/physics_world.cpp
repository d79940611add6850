#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_handler.h"
#include "engine/physics/world_shape.h"

namespace engine {

namespace {

enum class Phase { Begin, Stay, End };

void tell(Collider& self, Collider& other, Phase phase) {
  SceneObject& body = self.reporting_object();
  if (!body.active_in_hierarchy()) return;
  for (Component* c : body.get_components<Component>()) {
    auto* handler = dynamic_cast<ContactHandler*>(c);
    if (!handler || !c->is_active_and_enabled()) continue;
    switch (phase) {
      case Phase::Begin:
        handler->on_contact_begin(self, other);
        break;
      case Phase::Stay:
        handler->on_contact_stay(self, other);
        break;
      case Phase::End:
        handler->on_contact_end(self, other);
        break;
    }
  }
}

}  // namespace

void PhysicsWorld::on_enable() {
  if (Runtime::exists())
    hook_ = Runtime::current().add_frame_hook(FramePhase::FixedStep, [this] { Step(); });
}

void PhysicsWorld::on_disable() {
  if (hook_ && Runtime::exists()) Runtime::current().remove_frame_hook(hook_);
  hook_ = 0;
  // The scene is going away or pausing its physics: contacts are forgotten, not ended, since
  // the handlers may be torn down already.
  pairs_.clear();
}

void PhysicsWorld::gather() {
  all_.clear();
  active_.clear();
  Scene* scene = object().scene();
  if (!scene) return;
  for (const auto& root : scene->roots()) root->collect_components_in_children(all_);
  for (Collider* c : all_) {
    if (!c->is_active_and_enabled()) continue;
    if (c->sequence < 0) c->sequence = next_sequence_++;
    active_.push_back(c);
  }
}

void PhysicsWorld::Step() {
  ++steps_;
  gather();
  std::vector<WorldShape> shapes;
  shapes.reserve(active_.size());
  for (const Collider* c : active_) shapes.push_back(c->world_shape());

  found_.clear();
  std::vector<std::pair<Collider*, Collider*>> touching;
  for (std::size_t i = 0; i < active_.size(); ++i)
    for (std::size_t j = i + 1; j < active_.size(); ++j)
      if (overlaps(shapes[i], shapes[j])) {
        found_.push_back({active_[i]->sequence, active_[j]->sequence});
        touching.emplace_back(active_[i], active_[j]);
      }

  auto find = [this](long long sequence) -> Collider* {
    for (Collider* c : all_)
      if (c->sequence == sequence) return c;
    return nullptr;
  };
  std::vector<std::pair<Collider*, Collider*>> ended;
  for (const Pair& p : pairs_) {
    if (std::find(found_.begin(), found_.end(), p) != found_.end()) continue;
    // An area destroyed since the last step cannot be named to anyone; its partner is not told.
    Collider* a = find(p.a);
    Collider* b = find(p.b);
    if (a && b) ended.emplace_back(a, b);
  }
  const std::vector<Pair> before = std::move(pairs_);
  pairs_ = found_;

  // Ends first: what came apart in this step is gone before what came together arrives, so a
  // piece slid from one neighbour onto the next is told in that order.
  for (auto& [a, b] : ended) {
    tell(*a, *b, Phase::End);
    tell(*b, *a, Phase::End);
  }
  for (std::size_t k = 0; k < touching.size(); ++k) {
    const bool known = std::find(before.begin(), before.end(), found_[k]) != before.end();
    const Phase phase = known ? Phase::Stay : Phase::Begin;
    tell(*touching[k].first, *touching[k].second, phase);
    tell(*touching[k].second, *touching[k].first, phase);
  }
}

}  // namespace engine
