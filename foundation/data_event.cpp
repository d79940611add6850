/*
 * Holds the observer table and removes observers from it, even while notifications are running.
 */
#include "foundation/data_event.h"

#include <algorithm>

namespace Tavrix {

std::map<std::type_index, DataEvent::Entry>& DataEvent::m_observers() {
  static std::map<std::type_index, Entry> observers;
  return observers;
}

void DataEvent::Remove(std::type_index key, List& list, const SlotBase* slot) {
  auto found = std::find_if(list.observers.begin(), list.observers.end(),
                            [slot](const auto& s) { return s.get() == slot; });
  if (found == list.observers.end()) return;
  const auto i = static_cast<std::size_t>(found - list.observers.begin());
  list.observers.erase(found);
  // A cursor is the index of the next observer to call. With a cursor at 3, removing index 1 moves
  // it to 2, while removing index 3 leaves it alone.
  for (std::size_t* cursor : list.cursors)
    if (i < *cursor) --*cursor;
  if (!list.observers.empty()) return;
  auto& map = m_observers();
  auto it = map.find(key);
  if (it != map.end() && it->second.list.get() == &list) map.erase(it);
}

}  // namespace Tavrix
