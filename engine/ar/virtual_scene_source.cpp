/*
 * Every read lets the scene stage the camera, then renders at index / fps: the third frame at 30
 * fps is drawn for 2/30 s.
 */
#include "engine/ar/virtual_scene_source.h"

namespace engine {

// The camera takes its frame size through scene_, which must stay declared before it: the
// parameter is already moved from.
VirtualSceneSource::VirtualSceneSource(ReferenceImageLibrary library,
                                       std::shared_ptr<VirtualScene> scene, double fps)
    : scene_(std::move(scene)),
      camera_(std::move(library), scene_->frame_width(), scene_->frame_height()),
      fps_(fps > 0 ? fps : 30.0) {}

bool VirtualSceneSource::read(CameraFrame& frame) {
  scene_->stage(camera_);
  frame = camera_.render(static_cast<double>(index_++) / fps_);
  return true;
}

}  // namespace engine
