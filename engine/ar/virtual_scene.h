#pragma once

#include "engine/core/vec2.h"

namespace engine {

class VirtualCamera;

// What the virtual camera films: each game supplies its own (a room with posters on the
// walls, a table with cards on it). The player's gestures on the camera view arrive on the
// main thread; `stage` runs on the camera's thread just before each frame is drawn, so an
// implementation guards the state the two share.
class VirtualScene {
 public:
  virtual ~VirtualScene() = default;

  // A drag over the camera view, in canvas units (x right, y up).
  virtual void look(Vec2 drag) { (void)drag; }
  // Mouse-wheel steps over the camera view, positive away from the user (come closer).
  virtual void zoom(float steps) { (void)steps; }

  // The same gestures where they happen on the picture, in frame pixels (x right, y down),
  // for scenes whose things are picked up (cards on a table): a drag starts at `press`, moves
  // through `drag_to` and ends with `release`; the wheel turns what is under it.
  virtual void press(Vec2 frame_pixel) { (void)frame_pixel; }
  virtual void drag_to(Vec2 frame_pixel) { (void)frame_pixel; }
  virtual void release() {}
  virtual void wheel_at(Vec2 frame_pixel, float steps) {
    (void)frame_pixel;
    zoom(steps);
  }

  // The secondary drag (the right mouse button) in frame pixels: it starts at
  // `press_secondary`, moves by `drag_secondary` steps and ends with `release_secondary`;
  // scenes with things on them turn the one under its start.
  virtual void press_secondary(Vec2 frame_pixel) { (void)frame_pixel; }
  virtual void drag_secondary(Vec2 frame_delta) { (void)frame_delta; }
  virtual void release_secondary() {}

  // Places (and shows or hides) the library's pictures on the camera for the next frame.
  virtual void stage(VirtualCamera& camera) = 0;

  // Frame size the scene is filmed at.
  virtual int frame_width() const { return 640; }
  virtual int frame_height() const { return 480; }
};

}  // namespace engine
