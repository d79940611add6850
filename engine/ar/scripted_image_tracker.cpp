/*
 * Keeps one entry per library image, which callers edit by name through show, set_state and hide.
 * Those edits change only the entry; emit then compares what is shown with what was already
 * reported, sorts the entries into added, updated and removed, and publishes the result.
 * Processing a camera frame is just another emit.
 */
#include "engine/ar/scripted_image_tracker.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {
namespace {

// Pinhole projection of the picture's four corners, taken in order around its edge from (-hw,
// -hh). A 400x200 picture 0.2 m wide has hw 0.1 and hh 0.05.
std::array<Vec2, 4> corners_for(const ReferenceImage& ref, const ImagePose& pose) {
  const CameraIntrinsics k = CameraIntrinsics::for_frame(640, 480);
  const float hw = 0.5f * ref.physical_width;
  const float hh = 0.5f * ref.physical_height();
  const Vec3 local[4] = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
  std::array<Vec2, 4> out{};
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = pose.rotation.rotate(local[i]) + pose.position;
    // Keeps the division finite and its sign unchanged when a corner lies at or behind the camera.
    const float z = std::max(p.z, 1e-3f);
    out[i] = {k.fx * p.x / z + k.cx, k.fy * p.y / z + k.cy};
  }
  return out;
}

}  // namespace

ScriptedImageTracker::ScriptedImageTracker(ReferenceImageLibrary library)
    : library_(std::move(library)) {
  // Entries share the library's indices, so an index from index_of can be used on either.
  entries_.resize(library_.count());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].image.reference_name = library_.name(i);
  }
}

ScriptedImageTracker::Entry* ScriptedImageTracker::find(const std::string& name,
                                                        const char* action) {
  const auto index = library_.index_of(name);
  if (!index) {
    log::warning(std::string("scripted tracker: cannot ") + action + " \"" + name +
                 "\", it is not in the reference library");
    return nullptr;
  }
  return &entries_[*index];
}

bool ScriptedImageTracker::show(const std::string& name, const ImagePose& pose,
                                TrackingState state) {
  const auto index = library_.index_of(name);
  // The empty corners are never stored, because find fails first in the called overload.
  if (!index) return show(name, pose, {}, state);  // logs the unknown name
  return show(name, pose, corners_for(library_.image(*index), pose), state);
}

bool ScriptedImageTracker::show(const std::string& name, const ImagePose& pose,
                                const std::array<Vec2, 4>& corners, TrackingState state) {
  Entry* entry = find(name, "show");
  if (!entry) return false;
  entry->shown = true;
  entry->image.pose = pose;
  entry->image.corners = corners;
  entry->image.state = state;
  return true;
}

bool ScriptedImageTracker::set_state(const std::string& name, TrackingState state) {
  Entry* entry = find(name, "set the state of");
  if (!entry) return false;
  entry->image.state = state;
  return true;
}

bool ScriptedImageTracker::hide(const std::string& name) {
  Entry* entry = find(name, "hide");
  if (!entry) return false;
  entry->shown = false;
  return true;
}

bool ScriptedImageTracker::is_shown(const std::string& name) const {
  const auto index = library_.index_of(name);
  return index && entries_[*index].shown;
}

// Show, emit, emit, hide, emit, emit gives added, updated, removed, then nothing. An image shown
// and hidden between two emits is never reported, and one hidden and shown again counts as
// updated.
TrackedImagesChanged ScriptedImageTracker::emit() {
  TrackedImagesChanged report;
  for (Entry& entry : entries_) {
    if (entry.shown && !entry.reported) {
      report.added.push_back(entry.image);
      entry.reported = true;
    } else if (entry.shown) {
      report.updated.push_back(entry.image);
    } else if (entry.reported) {
      report.removed.push_back(entry.image);
      entry.reported = false;
    }
  }
  publish(report);
  return report;
}

TrackedImagesChanged ScriptedImageTracker::process(const CameraFrame&, const CameraIntrinsics&) {
  return emit();
}

std::vector<TrackedImage> ScriptedImageTracker::trackables() const {
  std::vector<TrackedImage> out;
  for (const Entry& entry : entries_) {
    // Membership follows the last emit: a newly shown image is missing until then, and a hidden
    // one stays listed. Pose and state are read live, so a state of None drops an image at once.
    if (entry.reported && entry.image.state != TrackingState::None) out.push_back(entry.image);
  }
  return out;
}

}  // namespace engine
