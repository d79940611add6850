#include "tests/foundation/data_event_twin.h"

#include "foundation/data_event.h"

namespace {

// The same name as the payload of data_event_test.cpp, in this file's own anonymous namespace:
// a distinct type whose hash may equal the other's.
struct Ping {
  int value = 0;
};

int twin_calls = 0;

}  // namespace

namespace data_event_twin {

engine::Subscription RegisterTwin() {
  twin_calls = 0;
  return Tavrix::DataEvent::Register(
      Tavrix::DataObserver<Ping>::Callable(&twin_calls, 1, [](const Ping&) { ++twin_calls; }));
}

void NotifyTwin() {
  Tavrix::DataEvent::Notify(Ping{5});
}

int TwinCalls() {
  return twin_calls;
}

}  // namespace data_event_twin
