#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/connection.h"

namespace engine {

// The listeners of one notification of a control, each removable through the Subscription
// its add gave.
template <class... Args>
class ListenerList {
 public:
  Subscription add(std::function<void(Args...)> listener) {
    if (!listener) return {};
    auto slot = std::make_shared<Slot>(Slot{std::move(listener), true});
    slots_->push_back(slot);
    std::weak_ptr<Slots> list = slots_;
    std::weak_ptr<Slot> weak = slot;
    return Subscription([list, weak] {
      auto s = weak.lock();
      if (!s) return;
      s->live = false;
      if (auto l = list.lock()) std::erase(*l, s);
    });
  }

  void clear() { slots_->clear(); }
  bool empty() const { return slots_->empty(); }

  // A listener may add or remove listeners (or destroy the control): the list runs as it was
  // at the start, except that a listener disconnected meanwhile (its owner went away) is
  // skipped.
  void invoke(Args... args) const {
    const Slots snapshot = *slots_;
    for (const auto& slot : snapshot)
      if (slot->live) slot->listener(args...);
  }

 private:
  struct Slot {
    std::function<void(Args...)> listener;
    bool live;
  };
  using Slots = std::vector<std::shared_ptr<Slot>>;
  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace engine
