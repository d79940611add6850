/*
 * Builds the two centred picture parts that reward screens share, a clip player and a still image,
 * each on a new child object of the given parent.
 */
#include "scenes/reward_kit.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/video_player_component.h"
#include "rewards/gif_ui.h"
#include "scenes/ui_kit.h"

namespace scenes {

GifUI& make_gif(engine::SceneObject& parent, std::string name, engine::Vec2 size) {
  engine::RectTransform& rt = make_rect(parent, std::move(name), {0.5f, 0.5f}, {}, size);
  rt.object().add_component<engine::RawImage>();
  rt.object().add_component<engine::VideoPlayerComponent>();
  return rt.object().add_component<GifUI>();
}

engine::Image& make_picture(engine::SceneObject& parent, std::string name, engine::Vec2 size,
                            float radius) {
  engine::RectTransform& rt = make_rect(parent, std::move(name), {0.5f, 0.5f}, {}, size);
  // Starts white; a caller may recolour it through the returned reference, as the sticker cells do
  // for their lock icon.
  engine::Image& image = add_image(rt.object(), engine::Color::white(), radius);
  image.catches_touches = false;
  return image;
}

}  // namespace scenes
