/*
 * Turns triggers into clip playback. SetTrigger only notes a hash; on_update looks it up, starts
 * or advances the clip, and apply writes the sampled values to the scene.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/space/flat_piece.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
  // FNV-1a: the same name gives the same number in every run and build.
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash.
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::AddClip(std::string_view trigger, AnimationClip clip) {
  // playing_ points into this map, whose entries stay in place when others are added.
  clips_[StringToHash(trigger)] = std::move(clip);
}

void Animator::SetTrigger(int hash) {
  // There is one slot, so the last trigger set before an update wins.
  pending_ = hash;
  has_pending_ = true;
}

void Animator::on_update() {
  if (has_pending_) {
    has_pending_ = false;
    auto it = clips_.find(pending_);
    if (it != clips_.end()) {
      // A restart keeps the scale the first play started from, so repeats do not compound.
      if (!playing_) base_scale_ = object().local_scale;
      playing_ = &it->second;
      current_ = it->second.name;
      time_ = 0;
      ++plays_;
      // Shows the first keys at once; time starts to run with the next update.
      apply(0);
      return;
    }
  }
  if (!playing_) return;
  time_ += static_cast<float>(Runtime::current().time().delta());
  const float end = playing_->duration();
  // Clamped so the last keys are applied exactly before playback ends.
  apply(std::min(time_, end));
  if (time_ >= end) playing_ = nullptr;
}

void Animator::apply(float t) {
  if (auto s = playing_->scale_at(t)) object().local_scale = base_scale_ * *s;
  const auto color = playing_->color_at(t);
  const auto glow = playing_->glow_at(t);
  // Spares the walk through the children for clips that only scale.
  if (!color && !glow) return;
  std::vector<FlatPiece*> pieces;
  object().collect_components_in_children(pieces);
  for (FlatPiece* p : pieces) {
    Material& m = p->material();
    if (color) m.SetColor(Material::kColor, *color);
    if (glow) m.glow = *glow;
  }
}

}  // namespace engine
