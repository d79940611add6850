#pragma once

namespace engine {
class Scene;
}

// The account screens: sign-in, registration, password recovery and profile.
namespace scenes {

void build_login_screen(engine::Scene& scene);
void build_register_screen(engine::Scene& scene);
void build_recover_password_screen(engine::Scene& scene);
void build_profile_screen(engine::Scene& scene);

}  // namespace scenes
