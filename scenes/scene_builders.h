#pragma once

namespace engine {
class Scene;
}

// One builder per authored scene: each lays out the scene's objects and wires its components.
namespace scenes {

void build_splash_scene(engine::Scene& scene);
void build_raycast_canvas_foreground_scene(engine::Scene& scene);
void build_modal_background_scene(engine::Scene& scene);
void build_modal_notification_scene(engine::Scene& scene);
void build_modal_loading_scene(engine::Scene& scene);
void build_modal_wrong_answer_scene(engine::Scene& scene);
void build_cup_holders_scene(engine::Scene& scene);
void build_modal_reward_scene(engine::Scene& scene);
void build_stickers_download_screen(engine::Scene& scene);
void build_digital_prints_download_screen(engine::Scene& scene);

}  // namespace scenes
