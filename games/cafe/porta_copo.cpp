/*
 * Links cup holders through data events: a colour event repaints the body above this holder, and
 * trigger contacts with another holder's upper area go out as CollidedGroup events. The colour
 * subscription lasts from enable to disable, while contact begin and end share one path, Report,
 * and differ only in the flag they pass.
 */
#include "games/cafe/porta_copo.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/space/flat_piece.h"
#include "games/cafe/collided_group.h"

void PortaCopo::on_enable() {
  observer_ = Tavrix::DataEvent::Register<SetCupColor>(this, &PortaCopo::OnColorSetted);
}

void PortaCopo::on_disable() {
  observer_.reset();
}

void PortaCopo::OnColorSetted(SetCupColor obj) {
  // The event carries no receiver but its id, so each holder drops those meant for others.
  if (obj.id != myId) return;
  engine::SceneObject* body = object().parent();
  engine::FlatPiece* renderer = body ? body->get_component<engine::FlatPiece>() : nullptr;
  if (!renderer) {
    engine::log::warning("cup holder " + std::to_string(myId) + " has no body to colour");
    return;
  }
  // Its own copy: the holders share one material as authored, and only this one changes.
  renderer->material().SetColor(engine::Material::kColor, obj.color);
}

void PortaCopo::Report(engine::Collider& other, bool entered) {
  if (other.tag != kUpperTag) return;
  engine::SceneObject* owner = other.object().parent();
  PortaCopo* holder = owner ? owner->get_component_in_children<PortaCopo>() : nullptr;
  if (!holder) {
    engine::log::warning("cup holder " + std::to_string(myId) +
                         ": an upper area that belongs to no holder is ignored");
    return;
  }
  // This holder's id goes before the touched one's: holder 2 meeting the upper area of holder 5
  // sends {true, 2, 5}, and {false, 2, 5} on parting.
  Tavrix::DataEvent::Notify(CollidedGroup{entered, myId, holder->myId});
}

void PortaCopo::on_contact_begin(engine::Collider&, engine::Collider& other) {
  Report(other, true);
}

void PortaCopo::on_contact_end(engine::Collider&, engine::Collider& other) {
  Report(other, false);
}
