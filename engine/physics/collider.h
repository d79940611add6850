#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/physics/world_shape.h"

namespace engine {

// A trigger area on its object: it never pushes anything, it only reports contacts. `tag`
// lets handlers tell areas apart; `body` is the object whose handlers hear of its contacts
// (several areas of one piece report to the piece).
class Collider : public Component {
 public:
  std::string tag;
  SceneObject* body = nullptr;
  Vec3 center;  // offset in the object's local space

  SceneObject& reporting_object() const { return body ? *body : object(); }
  // Where the area lies now, with the object's world scale applied.
  virtual WorldShape world_shape() const = 0;

  // Set by the physics world: the order in which areas first took part, for stable pairing.
  long long sequence = -1;
};

class BoxTrigger : public Collider {
 public:
  Vec3 size{1, 1, 1};  // local, full extents
  WorldShape world_shape() const override;
};

class SphereTrigger : public Collider {
 public:
  float radius = 0.5f;  // local; scaled by the largest world scale axis
  WorldShape world_shape() const override;
};

}  // namespace engine
