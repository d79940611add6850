#pragma once

#include "engine/core/connection.h"

// Registers and notifies a payload type declared in another file under the same name.
namespace data_event_twin {
engine::Subscription RegisterTwin();
void NotifyTwin();
int TwinCalls();
}  // namespace data_event_twin
