#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ar/image_tracker.h"
#include "engine/core/component.h"
#include "engine/core/vec3.h"

// Carries one scene object on each recognised printed image: an object is shown with the first
// update that reports its image as tracking and glides onto the image's pose on every update.
// World space is the camera's space, so an image's pose is the object's world pose.
class ArTrackingController : public engine::Component {
 public:
  float velocity = 5;
  bool keepObjectsAfterLostTracking = true;
  engine::Vec3 initialScale{1, 1, 1};
  engine::ImageTracker* imageTracker = nullptr;
  std::vector<engine::SceneObject*> anchoredObjects;

  void ImageChanged(const engine::TrackedImagesChanged& eventArgs);

  // Visits the library's images in order, reading each only when it is reached; the visitor
  // returns false to stop.
  static void GetImages(const engine::ReferenceImageLibrary& library,
                        const std::function<bool(const engine::ReferenceImage&)>& visit);

  engine::SceneObject* SpawnedObject(const std::string& name) const;
  std::size_t SpawnedCount() const { return _spawnedObjects.size(); }

 protected:
  void on_wake() override;
  void on_enable() override;
  void on_disable() override;

 private:
  void Follow(engine::SceneObject& object, const engine::TrackedImage& image) const;

  std::map<std::string, engine::SceneObject*> _spawnedObjects;
  engine::ImageTracker::SubscriptionId subscription_ = 0;
  engine::ImageTracker* subscribed_ = nullptr;
  std::vector<std::string> unknownNamesWarned_;
  std::vector<engine::SceneObject*> shown_;  // objects shown at least once
};
