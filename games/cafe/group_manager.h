#pragma once

#include <cstdint>
#include <map>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "foundation/data_event.h"
#include "games/cafe/collided_group.h"
#include "games/cafe/connected_point.h"

// Keeps the links of the seven cup holders and, on every contact change, sends each holder the
// colour of its state: red for a wrong link, green for a right link in an unbroken chain from
// holder 0, yellow for a link made or awaited outside such a chain, white for nothing.
class GroupManager : public engine::Component {
 public:
  static constexpr std::int32_t kHolders = 7;

  std::map<std::int32_t, ConnectedPoint> connectedPoints;
  std::map<std::int32_t, engine::Color> connectedPointsColors;

  void OnGroupCollided(CollidedGroup obj);
  bool ReturnConnection(int count) const;

 protected:
  void on_enable() override;
  void on_disable() override;
  void on_start() override;

 private:
  engine::Color ColorOf(std::int32_t p) const;

  Tavrix::DataConnection observer_;
};
