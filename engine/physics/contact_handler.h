#pragma once

namespace engine {

class Collider;

// Told of contacts between trigger areas. A component that also derives from this hears of
// the areas whose `body` is its object (an area's own object when it names no body).
class ContactHandler {
 public:
  virtual ~ContactHandler() = default;
  // The first physics step in which `other` touches `self`.
  virtual void on_contact_begin(Collider& self, Collider& other) {
    (void)self;
    (void)other;
  }
  // Every later step while they still touch, once per step.
  virtual void on_contact_stay(Collider& self, Collider& other) {
    (void)self;
    (void)other;
  }
  // The first step in which they no longer touch, or when either area stops taking part.
  virtual void on_contact_end(Collider& self, Collider& other) {
    (void)self;
    (void)other;
  }
};

}  // namespace engine
