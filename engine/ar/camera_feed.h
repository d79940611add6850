#pragma once

#include <memory>

#include "engine/ar/camera_pipeline.h"
#include "engine/ar/camera_service.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Input;

class RawImage;

// The camera in a scene: owns the run's camera pipeline, polls it once a frame (so its
// listeners hear of tracking on the main thread, during this component's update) and shows
// the newest picture on the RawImage of its object, scaled to cover the parent rectangle
// (the screen) without distortion. Put its object first under the canvas so the UI draws on
// top. With the virtual camera, drags over the picture and the mouse wheel go to the game's
// virtual scene.
//
//   auto& view = ui::make(canvas, "CameraView");           // a full-screen RawImage
//   auto& feed = view.add_component<engine::CameraFeed>();
//   feed.open({library, std::make_shared<MyRoom>(...)});   // through CameraService
//   some_component.imageTracker = &feed.tracker();
class CameraFeed : public Component, public PointerHandler {
 public:
  void open(CameraRequest request);
  // For callers that built the pipeline themselves; `scene` may be null.
  void set_pipeline(std::unique_ptr<CameraPipeline> pipeline,
                    std::shared_ptr<VirtualScene> scene = nullptr);

  bool is_open() const { return pipeline_ != nullptr; }
  // The tracker to subscribe to. The feed must be open.
  ImageTracker& tracker() { return *pipeline_; }
  CameraPipeline* pipeline() const { return pipeline_.get(); }
  VirtualScene* virtual_scene() const { return scene_.get(); }

  bool takes_drags() const override { return scene_ != nullptr; }
  // The movement up to the drag threshold counts too, so a drag turns the view by all of it.
  void on_begin_drag(const PointerEvent& event) override;
  void on_drag(const PointerEvent& event) override;
  void on_end_drag(const PointerEvent& event) override;

  // A canvas point as a pixel of the virtual scene's frame (x right, y down).
  Vec2 to_frame(Vec2 canvas_point) const;
  // Where a pixel of the shown camera picture (x right, y down) lands on the canvas, as the
  // picture is fitted to the screen; the origin when the feed is not open.
  Vec2 from_frame(Vec2 frame_pixel) const;

 protected:
  void on_update() override;
  void on_destroy() override;

 private:
  void fit(RawImage& image);
  // Hands the right-button drag of this frame to the virtual scene.
  void secondary_gesture(const Input& input);

  std::unique_ptr<CameraPipeline> pipeline_;
  std::shared_ptr<VirtualScene> scene_;
  std::uint64_t shown_serial_ = 0;
};

}  // namespace engine
