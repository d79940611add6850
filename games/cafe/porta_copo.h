#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/physics/contact_handler.h"
#include "foundation/data_event.h"
#include "games/cafe/set_cup_color.h"

// One cup holder: its own object carries the trigger area that the upper area of another
// holder ("ColliderUp") touches; its parent is the visible body it colours.
class PortaCopo : public engine::Component, public engine::ContactHandler {
 public:
  static constexpr const char* kUpperTag = "ColliderUp";
  std::int32_t myId = 0;

  void OnColorSetted(SetCupColor obj);

  void on_contact_begin(engine::Collider& self, engine::Collider& other) override;
  void on_contact_end(engine::Collider& self, engine::Collider& other) override;

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  void Report(engine::Collider& other, bool entered);

  Tavrix::DataConnection observer_;
};
