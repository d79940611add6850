/*
 * Turns contact messages into link states and sends every holder its colour. OnGroupCollided
 * updates connectedPoints, works out all colours from the settled states and only then notifies.
 * Messages are received between on_enable and on_disable, and those arriving before on_start has
 * filled the map are logged and dropped.
 */
#include "games/cafe/group_manager.h"

#include <string>

#include "engine/log/log.h"
#include "games/cafe/cup_colors.h"
#include "games/cafe/set_cup_color.h"

void GroupManager::on_enable() {
  observer_ = Tavrix::DataEvent::Register<CollidedGroup>(this, &GroupManager::OnGroupCollided);
}

void GroupManager::on_disable() {
  observer_.reset();
}

void GroupManager::on_start() {
  for (std::int32_t k = 0; k < kHolders; ++k) connectedPoints.emplace(k, ConnectedPoint{});
}

// True when holders 0 to count - 1 are all connected: 3 checks holders 0, 1 and 2. A count of 0
// still checks holder 0, and a negative one gives false.
bool GroupManager::ReturnConnection(int count) const {
  if (count < 0) return false;
  const int last = count == 0 ? 0 : count - 1;
  for (int p = 0; p <= last; ++p) {
    auto it = connectedPoints.find(p);
    if (it == connectedPoints.end() || !it->second.isConnected) return false;
  }
  return true;
}

// The order of the tests matters, since a wrong link overrides the rest. With only 1 linked to 2,
// holder 0 is white, 1 is yellow for its own link and 2 is yellow as awaited; adding 0 to 1 turns
// all three green.
engine::Color GroupManager::ColorOf(std::int32_t p) const {
  const ConnectedPoint& point = connectedPoints.at(p);
  if (p == 0) {
    if (point.wrongConnection) return CupColors::Red;
    return point.isConnected ? CupColors::Green : CupColors::White;
  }
  const bool linkedFromPrevious = connectedPoints.at(p - 1).brother == p;
  if (point.wrongConnection) return CupColors::Red;
  if (linkedFromPrevious && ReturnConnection(p)) return CupColors::Green;
  if (point.isConnected) return CupColors::Yellow;
  if (!linkedFromPrevious) return CupColors::White;
  return CupColors::Yellow;
}

void GroupManager::OnGroupCollided(CollidedGroup obj) {
  const std::int32_t k = obj.myColliderId, j = obj.colliderId;
  auto known = [this](std::int32_t id) { return connectedPoints.count(id) > 0; };
  if (!known(k) || !known(j)) {
    engine::log::warning("cup holders: a contact between holders " + std::to_string(k) + " and " +
                         std::to_string(j) + " is ignored; only holders 0 to 6 are linked" +
                         (connectedPoints.empty() ? " (the table is not filled yet)" : ""));
    return;
  }
  ConnectedPoint& point = connectedPoints[k];
  bool wrong = false;
  if (obj.entered) {
    point.isConnected = true;
    point.brother = j;
    // Only the next holder up is right: 2 to 3 fits, while 2 to 4 or 2 to 1 is wrong.
    wrong = j != k + 1;
  } else {
    point.isConnected = false;
    point.brother = -1;
  }
  point.wrongConnection = wrong;
  connectedPoints[j].wrongConnection = wrong;

  for (std::int32_t p = 0; p < static_cast<std::int32_t>(connectedPoints.size()); ++p)
    connectedPointsColors[p] = ColorOf(p);
  for (std::int32_t p = 0; p < static_cast<std::int32_t>(connectedPoints.size()); ++p)
    Tavrix::DataEvent::Notify(SetCupColor{p, connectedPointsColors[p]});
  connectedPointsColors.clear();
}
