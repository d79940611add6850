#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "foundation/data_controller.h"

namespace Tavrix {

// Inspection aid placed in development scenes: tells how many records the data store holds.
class DataControllerExpose : public engine::Component {
 public:
  std::size_t StoredCount() const { return DataController::GetAll().size(); }
};

}  // namespace Tavrix
