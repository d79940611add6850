#pragma once

#include "engine/core/component.h"

namespace engine {
class CameraFeed;
class SceneObject;
}  // namespace engine

namespace scenes {

// A camera scene without a camera would show an empty screen that still says to point the
// camera: while the feed's camera could not be opened, this shows its notice (the reason in
// words a player can act on) and hides the hint.
class CameraUnavailableNotice : public engine::Component {
 public:
  engine::CameraFeed* feed = nullptr;
  engine::SceneObject* notice = nullptr;
  engine::SceneObject* hint = nullptr;

  static constexpr const char* kTitle = "CÂMERA INDISPONÍVEL";
  static constexpr const char* kMessage =
      "Não encontramos uma câmera. Conecte uma, libere o acesso a ela e abra esta tela de novo.";

  bool CameraMissing() const;

 protected:
  void on_start() override { Refresh(); }
  void on_update() override { Refresh(); }

 private:
  void Refresh();
};

}  // namespace scenes
