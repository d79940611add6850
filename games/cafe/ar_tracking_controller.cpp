/*
 * Ties scene objects to tracked reference images by name. Waking indexes the objects and hides
 * them; while enabled, tracker reports show, move or hide the object named like each image. The
 * name map is filled once on waking, so later renames are not seen.
 */
#include "games/cafe/ar_tracking_controller.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

// The visitor returns false to stop the walk early.
void ArTrackingController::GetImages(
    const engine::ReferenceImageLibrary& library,
    const std::function<bool(const engine::ReferenceImage&)>& visit) {
  for (std::size_t i = 0; i < library.count(); ++i)
    if (!visit(library.image(i))) return;
}

engine::SceneObject* ArTrackingController::SpawnedObject(const std::string& name) const {
  auto it = _spawnedObjects.find(name);
  return it == _spawnedObjects.end() ? nullptr : it->second;
}

void ArTrackingController::on_wake() {
  bool missing = false;
  for (engine::SceneObject* object : anchoredObjects) {
    // Empty slots in the list are allowed and do not count as missing.
    if (!object) continue;
    bool found = false;
    if (imageTracker)
      GetImages(imageTracker->reference_library(), [&](const engine::ReferenceImage& image) {
        // Names must match exactly. Without a tracker `found` stays false, so each object counts
        // as missing, yet it is still indexed and hidden.
        found = image.name == object->name();
        return !found;
      });
    missing = missing || !found;
    object->local_scale = initialScale;
    // One object per name: a second of the same name would never be reached by the tracker.
    if (!_spawnedObjects.emplace(object->name(), object).second)
      engine::log::warning("café anchoring: a second object named \"" + object->name() +
                           "\" is not anchored; the first keeps the name");
    // Applies to a duplicate as well, so the unanchored second object stays hidden instead of
    // standing where it was authored.
    object->set_active(false);
  }
  if (missing)
    engine::log::warning(
        "café anchoring: some anchored objects have no reference image of their name in the "
        "tracker's library");
}

void ArTrackingController::on_enable() {
  if (!imageTracker) return;
  // Remembers which tracker was subscribed to, so `on_disable` leaves that one even if
  // `imageTracker` is reassigned meanwhile.
  subscribed_ = imageTracker;
  subscription_ = imageTracker->subscribe(
      [this](const engine::TrackedImagesChanged& report) { ImageChanged(report); });
}

void ArTrackingController::on_disable() {
  if (subscribed_) subscribed_->unsubscribe(subscription_);
  subscribed_ = nullptr;
  subscription_ = 0;
}

// Handles only the `updated` images of a report, one after another.
void ArTrackingController::ImageChanged(const engine::TrackedImagesChanged& eventArgs) {
  for (const engine::TrackedImage& image : eventArgs.updated) {
    engine::SceneObject* object = SpawnedObject(image.reference_name);
    if (!object) {
      // Warns once per name, since updates for the same image can keep coming.
      if (std::find(unknownNamesWarned_.begin(), unknownNamesWarned_.end(), image.reference_name) ==
          unknownNamesWarned_.end()) {
        unknownNamesWarned_.push_back(image.reference_name);
        engine::log::warning("café anchoring: no object is anchored to the image \"" +
                             image.reference_name + "\"; its updates are ignored");
      }
      continue;
    }
    switch (image.state) {
      case engine::TrackingState::Tracking:
        if (!object->active_in_hierarchy()) {
          // The first time, the object appears on its image: gliding in from where it was
          // authored would sweep it through the camera and across the other pieces.
          if (std::find(shown_.begin(), shown_.end(), object) == shown_.end()) {
            shown_.push_back(object);
            object->set_world_position(image.pose.position);
            object->set_world_rotation(image.pose.rotation);
          }
          // Activated after being placed, so it does not appear at its old spot first. An object
          // that was shown before keeps its last pose here and glides on from there.
          object->set_active(true);
        }
        Follow(*object, image);
        break;
      case engine::TrackingState::None:
      case engine::TrackingState::Limited:
        // With `keepObjectsAfterLostTracking` the object stays visible where it was last put.
        if (!keepObjectsAfterLostTracking && object->active_in_hierarchy())
          object->set_active(false);
        break;
      default:
        // A state the tracker does not define: the report is refused from here on.
        engine::log::error("café anchoring: tracking state " +
                           std::to_string(static_cast<int>(image.state)) + " of \"" +
                           image.reference_name +
                           "\" is not valid; the rest of the report is "
                           "ignored");
        // Images handled earlier in this report keep their changes; only the remaining ones are
        // dropped.
        return;
    }
  }
}

// Closes a share of the remaining gap on each report, so the object eases towards the image and
// slows as it nears.
void ArTrackingController::Follow(engine::SceneObject& object,
                                  const engine::TrackedImage& image) const {
  const float dt = engine::Runtime::exists()
                       ? static_cast<float>(engine::Runtime::current().time().delta())
                       : 0.0f;
  // A frame of 0.02 s at velocity 5 gives 0.1, a tenth of the gap. At velocity 60 the product 1.2
  // is cut to 1, which lands on the image instead of overshooting. Without a runtime it is 0 and
  // the object stays put.
  const float t = std::clamp(dt * velocity, 0.0f, 1.0f);
  const engine::Vec3 old = object.world_position();
  object.set_world_position(old + (image.pose.position - old) * t);
  object.set_world_rotation(engine::nlerp(object.world_rotation(), image.pose.rotation, t));
}
