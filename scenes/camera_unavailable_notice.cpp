#include "scenes/camera_unavailable_notice.h"

#include "engine/ar/camera_feed.h"
#include "engine/core/scene_object.h"

namespace scenes {

bool CameraUnavailableNotice::CameraMissing() const {
  // The reason is set once, when the pipeline opens its source, so reading it here does not
  // race the capture worker.
  return feed && feed->pipeline() && !feed->pipeline()->source_error().empty();
}

void CameraUnavailableNotice::Refresh() {
  const bool missing = CameraMissing();
  if (notice && notice->active_self() != missing) notice->set_active(missing);
  if (hint && hint->active_self() == missing) hint->set_active(!missing);
}

}  // namespace scenes
