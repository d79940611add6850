/*
 * Holds a list of callbacks, each under its own id, and calls them on Raise. Subscribe returns a
 * handle that removes its entry by that id, so the same callback may be subscribed more than once.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/connection.h"

// The puzzle's `Finished` event: no-argument callbacks, raised in subscription order. A
// callback that unsubscribes while it is being raised is not called again.
class LinesFinished {
 public:
  LinesFinished() : listeners_(std::make_shared<List>()) {}

  engine::Subscription Subscribe(std::function<void()> callback) {
    const std::uint64_t id = next_++;
    listeners_->push_back({id, std::move(callback)});
    // The handle may outlive the event; the weak pointer then fails to lock and unsubscribing does
    // nothing.
    std::weak_ptr<List> weak = listeners_;
    return engine::Subscription([weak, id] {
      if (auto list = weak.lock())
        std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
    });
  }
  bool HasSubscribers() const { return !listeners_->empty(); }
  std::size_t SubscriberCount() const { return listeners_->size(); }

  void Raise() const {
    // Callbacks may change the list, so the loop runs over a copy. One added during the raise
    // waits for the next.
    const List copy = *listeners_;
    for (const Entry& e : copy) {
      const bool still = std::any_of(listeners_->begin(), listeners_->end(),
                                     [&](const Entry& l) { return l.id == e.id; });
      if (still && e.callback) e.callback();
    }
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::function<void()> callback;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<List> listeners_;
  std::uint64_t next_ = 1;
};
