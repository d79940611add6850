#pragma once

#include <vector>

#include "shell/manager_template.h"

namespace scenes {

// The templates the bootstrap copies, in the order it copies them: the fade overlay, the modal
// manager and the input blocker.
std::vector<shell::ManagerTemplate> manager_templates();

shell::Manager* make_fade_manager(engine::Scene& scene);
shell::Manager* make_modal_manager(engine::Scene& scene);
shell::Manager* make_raycast_canvas_manager(engine::Scene& scene);

}  // namespace scenes
