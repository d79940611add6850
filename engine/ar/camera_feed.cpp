/*
 * Links a camera pipeline to the screen and, with the virtual camera, pointer input to the scene.
 * Each update passes wheel and secondary-button input to the scene, polls the pipeline, and swaps
 * in a picture only when its serial has changed. Primary drags arrive separately through the
 * pointer handlers. to_frame and from_frame convert between canvas points and frame pixels by way
 * of the rectangle that fit lays out.
 */
#include "engine/ar/camera_feed.h"

#include <algorithm>

#include "engine/ar/picture_fit.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void CameraFeed::open(CameraRequest request) {
  std::shared_ptr<VirtualScene> scene;
  // The scene is copied out before the request is moved away, and kept only for the virtual
  // camera; a null scene_ is what turns the gestures off elsewhere.
  if (CameraService::choice().kind == CameraChoice::Kind::Virtual) scene = request.virtual_scene;
  set_pipeline(CameraService::open(std::move(request)), std::move(scene));
}

void CameraFeed::set_pipeline(std::unique_ptr<CameraPipeline> pipeline,
                              std::shared_ptr<VirtualScene> scene) {
  pipeline_ = std::move(pipeline);
  scene_ = std::move(scene);
  // Forgets the old pipeline's count, so its serial cannot hide a picture of the new one.
  shown_serial_ = 0;
  if (auto* image = object().get_component<RawImage>()) {
    image->catches_touches = scene_ != nullptr;
    image->streamed = true;
  }
}

Vec2 CameraFeed::to_frame(Vec2 canvas_point) const {
  auto* rect = object().get_component<RectTransform>();
  if (!rect || !scene_) return {};
  // Canvas y grows upwards and frame y downwards: in a rectangle at y 0 and 800 high, canvas y 700
  // is 100 below the top.
  const Rect r = rect->canvas_rect();
  const Vec2 frame{static_cast<float>(scene_->frame_width()),
                   static_cast<float>(scene_->frame_height())};
  // The view's rectangle is the whole picture (see fit), its rows counted down from its top.
  return PictureFit::cover({r.width, r.height}, frame)
      .to_frame({canvas_point.x - r.x, r.y + r.height - canvas_point.y});
}

Vec2 CameraFeed::from_frame(Vec2 frame_pixel) const {
  auto* rect = object().get_component<RectTransform>();
  if (!rect || !pipeline_) return {};
  const Rect r = rect->canvas_rect();
  const Vec2 frame{static_cast<float>(pipeline_->frame_width()),
                   static_cast<float>(pipeline_->frame_height())};
  const PictureFit fit = PictureFit::cover({r.width, r.height}, frame);
  // Without a usable scale there is no mapping, so the origin is returned.
  if (fit.scale <= 0) return {};
  const Vec2 at = fit.to_box(frame_pixel);
  return {r.x + at.x, r.y + r.height - at.y};
}

void CameraFeed::on_begin_drag(const PointerEvent& event) {
  if (!scene_) return;
  // The press goes to where the pointer went down, not where the drag was recognised. The scene
  // then gets the movement twice: as a turn in canvas units and as a place in frame pixels.
  scene_->press(to_frame(event.press_position));
  scene_->look(event.position - event.press_position);
  scene_->drag_to(to_frame(event.position));
}

void CameraFeed::on_drag(const PointerEvent& event) {
  if (!scene_) return;
  scene_->look(event.delta);
  scene_->drag_to(to_frame(event.position));
}

void CameraFeed::on_end_drag(const PointerEvent&) {
  if (scene_) scene_->release();
}

void CameraFeed::on_update() {
  if (!pipeline_) return;
  if (scene_ && Input::exists()) {
    const float wheel = Input::current().wheel_this_frame();
    // The wheel's place comes in screen pixels; gestures work in canvas units.
    const Vec2 at = Input::current().wheel_position() * (1 / Canvas::scale_factor());
    if (wheel != 0) scene_->wheel_at(to_frame(at), wheel);
    secondary_gesture(Input::current());
  }
  // Polled after the gestures, so the scene has already received this frame's input.
  pipeline_->poll();
  auto* image = object().get_component<RawImage>();
  if (!image || pipeline_->picture_serial() == shown_serial_) return;
  shown_serial_ = pipeline_->picture_serial();
  // Must be set before fit, which reads the size from the image's texture.
  image->texture = pipeline_->picture();
  fit(*image);
}

void CameraFeed::secondary_gesture(const Input& input) {
  // Input is in screen pixels: at a scale factor of 2, 300 pixels are 150 canvas units.
  const float to_canvas = 1 / Canvas::scale_factor();
  // Press, movement and release are handed on in that order, so a click that falls within one
  // frame still reaches the scene complete.
  if (input.secondary_pressed_this_frame())
    scene_->press_secondary(to_frame(input.secondary_press_position() * to_canvas));
  const Vec2 drag = input.secondary_drag_this_frame();
  if (drag.x != 0 || drag.y != 0) {
    // A movement, not a place: the difference of two mapped points keeps the frame's scale.
    const Vec2 end = input.pointer_position() * to_canvas;
    scene_->drag_secondary(to_frame(end) - to_frame(end - drag * to_canvas));
  }
  if (input.secondary_released_this_frame()) scene_->release_secondary();
}

void CameraFeed::fit(RawImage& image) {
  auto* rect = object().get_component<RectTransform>();
  if (!rect || !image.texture || image.texture->empty()) return;
  const Vec2 picture{static_cast<float>(image.texture->width),
                     static_cast<float>(image.texture->height)};
  // Cover: the picture fills the screen and its overflow is cut, as a phone's camera view does.
  const Vec2 size = picture * PictureFit::cover(rect->parent_size(), picture).scale;
  // Centred, so the overflow is cut equally on both sides: a 200 by 200 picture over a 400 by 800
  // parent becomes 800 by 800 and loses 200 left and right.
  rect->anchor_min = rect->anchor_max = {0.5f, 0.5f};
  rect->pivot = {0.5f, 0.5f};
  rect->anchored_position = {};
  rect->size_delta = size;
}

void CameraFeed::on_destroy() {
  // The pipeline is null when the feed was never opened.
  if (pipeline_) pipeline_->stop();
}

}  // namespace engine
