#include "foundation/data_event.h"

namespace Tavrix {

std::map<std::size_t, DataEvent::Entry>& DataEvent::m_observers() {
  static std::map<std::size_t, Entry> observers;
  return observers;
}

}  // namespace Tavrix
