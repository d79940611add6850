#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// "Game_Totem_Swipe": the route screens (character choice, go to poster, quiz) and the route
// controller, with the routes and questions read from their data assets.
void build_poster_route_screen(engine::Scene& scene);
// "Game_TotemScan": the camera picture full screen, the tracker over the eight posters and
// the scan controllers.
void build_poster_scan_screen(engine::Scene& scene);

}  // namespace scenes
