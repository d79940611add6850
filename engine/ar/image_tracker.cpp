/*
 * Keeps the listeners in subscription order and hands each non-empty report to them one after
 * another.
 */
#include "engine/ar/image_tracker.h"

#include <algorithm>

namespace engine {

ImageTracker::SubscriptionId ImageTracker::subscribe(Listener listener) {
  const SubscriptionId id = next_id_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void ImageTracker::unsubscribe(SubscriptionId id) {
  std::erase_if(listeners_, [id](const Subscription& s) { return s.id == id; });
}

void ImageTracker::publish(const TrackedImagesChanged& report) {
  if (report.empty()) return;
  // Ids are copied and each is looked up again before its call, because a listener may subscribe
  // or unsubscribe meanwhile, which would invalidate iterators into listeners_.
  std::vector<SubscriptionId> ids;
  ids.reserve(listeners_.size());
  for (const auto& s : listeners_) ids.push_back(s.id);
  for (SubscriptionId id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const Subscription& s) { return s.id == id; });
    if (it == listeners_.end() || !it->listener) continue;
    // A copy, because the listener may unsubscribe itself and so destroy the original.
    Listener call = it->listener;
    call(report);
  }
}

}  // namespace engine
