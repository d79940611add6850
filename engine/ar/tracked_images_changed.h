#pragma once

#include <vector>

#include "engine/ar/tracked_image.h"

namespace engine {

// What changed in one frame. An image appears in `added` on the frame it is first found and in
// `updated` on every later frame while it is tracking or limited; `removed` holds it once, with
// its last pose, when the tracker gives it up.
struct TrackedImagesChanged {
  std::vector<TrackedImage> added;
  std::vector<TrackedImage> updated;
  std::vector<TrackedImage> removed;

  bool empty() const { return added.empty() && updated.empty() && removed.empty(); }
};

}  // namespace engine
