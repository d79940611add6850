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

  // Places (and shows or hides) the library's pictures on the camera for the next frame.
  virtual void stage(VirtualCamera& camera) = 0;

  // Frame size the scene is filmed at.
  virtual int frame_width() const { return 640; }
  virtual int frame_height() const { return 480; }
};

}  // namespace engine
