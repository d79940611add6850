#pragma once

#include <vector>

#include "engine/core/component.h"
#include "shell/manager_template.h"

namespace shell {

// The bootstrap of the first scene: the first one to wake keeps itself for the whole run and
// creates a copy of each manager template, in list order, initialising each copy once. Any
// later bootstrap (the first scene loaded again) destroys its own object and creates nothing.
class InitializeProject : public engine::Component {
 public:
  explicit InitializeProject(std::vector<ManagerTemplate> managers = {})
      : managers(std::move(managers)) {}

  std::vector<ManagerTemplate> managers;

  static InitializeProject* initializeProject;

 protected:
  void on_wake() override;
  void on_destroy() override;
};

}  // namespace shell
