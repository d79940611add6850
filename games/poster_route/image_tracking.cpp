/*
 * Pairs the tracker's reference images with authored objects by index, then shows and moves those
 * objects by image name as reports come in. The steps build on one another: on_wake finds the
 * tracker, on_enable subscribes to it, and on_start fills the name table that the reports are
 * looked up in. Until that table is filled, a report finds no object and changes nothing.
 */
#include "games/poster_route/image_tracking.h"

#include "engine/ar/camera_feed.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

void ImageTracking::on_wake() {
  if (auto* feed = object().get_component<engine::CameraFeed>(); feed && feed->is_open())
    imageTracker = &feed->tracker();
  // The feed's tracker comes first; only without one does the first component that is itself an
  // ImageTracker serve.
  for (const auto& c : object().components())
    if (!imageTracker) imageTracker = dynamic_cast<engine::ImageTracker*>(c.get());
  if (!imageTracker) engine::log::error("ImageTracking: no image tracker on " + object().name());
}

void ImageTracking::on_enable() {
  if (imageTracker && subscription_ == 0)
    subscription_ = imageTracker->subscribe(
        [this](const engine::TrackedImagesChanged& report) { OnImageChanged(report); });
}

void ImageTracking::on_disable() {
  if (imageTracker && subscription_ != 0) imageTracker->unsubscribe(subscription_);
  subscription_ = 0;
}

void ImageTracking::on_start() {
  if (!imageTracker) return;
  refLibrary = &imageTracker->reference_library();
  refImageCount = static_cast<std::int32_t>(refLibrary->count());
  LoadObjectDictionary();
}

void ImageTracking::LoadObjectDictionary() {
  allObjects.clear();
  for (std::int32_t i = 0; i < refImageCount; ++i) {
    // With 8 library images and 6 objects, indexes 6 and 7 get a warning and no table entry, so
    // ObjectFor later returns null for them.
    if (i >= static_cast<std::int32_t>(ObjectsToPlace.size()) || !ObjectsToPlace[i]) {
      engine::log::warning("ImageTracking: no object to place on reference image \"" +
                           refLibrary->name(i) + "\"");
      continue;
    }
    allObjects[refLibrary->name(i)] = ObjectsToPlace[i];
    ObjectsToPlace[i]->set_active(false);
  }
}

engine::SceneObject* ImageTracking::ObjectFor(const std::string& name) const {
  const auto it = allObjects.find(name);
  return it == allObjects.end() ? nullptr : it->second;
}

void ImageTracking::ActivateTrackedObject(const std::string& _imageName) {
  if (auto* o = ObjectFor(_imageName)) o->set_active(true);
}

void ImageTracking::OnImageChanged(const engine::TrackedImagesChanged& report) {
  for (const auto& image : report.added) ActivateTrackedObject(image.reference_name);
  // An update moves the object whatever the image's tracking state, but does not activate it; only
  // an added image does.
  for (const auto& image : report.updated) {
    if (auto* o = ObjectFor(image.reference_name)) {
      o->set_world_position(image.pose.position);
      o->set_world_rotation(image.pose.rotation);
    }
  }
}
