#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ar/image_tracker.h"
#include "engine/core/component.h"

// Puts one authored object on each recognised reference image and keeps it on the image's
// pose (camera space, metres). An object once shown stays shown at its last pose.
class ImageTracking : public engine::Component {
 public:
  std::vector<engine::SceneObject*> ObjectsToPlace;  // one per library image, library order

  void OnImageChanged(const engine::TrackedImagesChanged& report);

  // The tracker is looked up on the component's own object when it wakes: a component that
  // is an ImageTracker, or the tracker of a CameraFeed.
  engine::ImageTracker* tracker() const { return imageTracker; }

 protected:
  void on_wake() override;
  void on_enable() override;
  void on_disable() override;
  void on_start() override;

 private:
  void LoadObjectDictionary();
  void ActivateTrackedObject(const std::string& _imageName);
  engine::SceneObject* ObjectFor(const std::string& name) const;

  std::int32_t refImageCount = 0;
  std::map<std::string, engine::SceneObject*> allObjects;
  engine::ImageTracker* imageTracker = nullptr;
  const engine::ReferenceImageLibrary* refLibrary = nullptr;
  engine::ImageTracker::SubscriptionId subscription_ = 0;
};
