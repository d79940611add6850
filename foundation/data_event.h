#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/connection.h"

namespace Tavrix {

// Holds a registration on the bus and ends it when destroyed (see engine::Connection).
using DataConnection = engine::Connection;

// An observer of payloads of type T. Two observers are equal when they call the same handler
// on the same object, so a component can unregister with a freshly made observer.
template <class T>
class DataObserver {
 public:
  DataObserver() = default;

  template <class C>
  static DataObserver Of(C* object, void (C::*handler)(T)) {
    return Make(object, handler, [object, handler](const T& v) { (object->*handler)(v); });
  }
  template <class C>
  static DataObserver Of(C* object, void (C::*handler)(const T&)) {
    return Make(object, handler, [object, handler](const T& v) { (object->*handler)(v); });
  }
  // For free callables: `owner` and `tag` stand for the object and the handler.
  static DataObserver Callable(const void* owner, int tag, std::function<void(const T&)> fn) {
    return Make(owner, tag, std::move(fn));
  }

  explicit operator bool() const { return static_cast<bool>(call_); }
  void operator()(const T& value) const {
    if (call_) call_(value);
  }
  bool operator==(const DataObserver& o) const {
    return object_ == o.object_ && handler_type_ == o.handler_type_ &&
           std::memcmp(handler_.data(), o.handler_.data(), handler_.size()) == 0;
  }

 private:
  template <class H>
  static DataObserver Make(const void* object, H handler, std::function<void(const T&)> fn) {
    static_assert(sizeof(H) <= sizeof(handler_), "handler identity does not fit");
    DataObserver o;
    o.object_ = object;
    o.handler_type_ = &typeid(H);
    std::memcpy(o.handler_.data(), &handler, sizeof(H));
    o.call_ = std::move(fn);
    return o;
  }

  const void* object_ = nullptr;
  const std::type_info* handler_type_ = nullptr;
  std::array<unsigned char, 32> handler_{};
  std::function<void(const T&)> call_;
};

// Process-wide publish-and-subscribe bus keyed by payload type. Delivery is synchronous and in
// registration order. Observers registered during a notification are called by it; an
// observer unregistered during a notification is not called afterwards, and removing one
// never makes the notification skip an observer that is still registered.
//
// Register gives back a subscription: a component keeps it in a DataConnection, which
// unregisters exactly that observer when the component goes; a caller that drops it
// unregisters by hand.
class DataEvent {
 public:
  template <class T>
  static engine::Subscription Register(DataObserver<T> observer) {
    const std::type_index key = GetGenericHash<T>();
    auto& entry = m_observers()[key];
    if (!entry.list) entry.list = std::make_shared<List>();
    auto slot = std::make_shared<Slot<T>>(std::move(observer));
    entry.list->observers.push_back(slot);
    std::weak_ptr<List> list = entry.list;
    std::weak_ptr<SlotBase> weak = slot;
    return engine::Subscription([key, list, weak] {
      auto l = list.lock();
      auto s = weak.lock();
      if (l && s) Remove(key, *l, s.get());
    });
  }
  template <class T, class C, class H>
  static engine::Subscription Register(C* object, H handler) {
    return Register<T>(DataObserver<T>::Of(object, handler));
  }

  template <class T>
  static void Unregister(const DataObserver<T>& observer) {
    auto& map = m_observers();
    auto it = map.find(GetGenericHash<T>());
    if (it == map.end()) return;
    List& list = *it->second.list;
    for (const auto& slot : list.observers) {
      if (static_cast<Slot<T>*>(slot.get())->observer == observer) {
        Remove(it->first, list, slot.get());
        return;
      }
    }
  }
  template <class T, class C, class H>
  static void Unregister(C* object, H handler) {
    Unregister<T>(DataObserver<T>::Of(object, handler));
  }

  template <class T>
  static void Notify(const T& value) {
    auto& map = m_observers();
    auto it = map.find(GetGenericHash<T>());
    if (it == map.end()) return;
    std::shared_ptr<List> list = it->second.list;
    std::size_t i = 0;
    CursorGuard guard(*list, &i);
    // The length is read again before every step, so late registrations are called too.
    while (i < list->observers.size()) {
      std::shared_ptr<SlotBase> slot = list->observers[i];
      ++i;
      const auto& observer = static_cast<Slot<T>*>(slot.get())->observer;
      if (observer) {
        T copy = value;
        observer(copy);
      }
    }
  }

  // The key of a payload type: its identity itself, since two distinct types may share a hash.
  template <class T>
  static std::type_index GetGenericHash() {
    return std::type_index(typeid(T));
  }

  // Number of observers of T, for tests and diagnostics.
  template <class T>
  static std::size_t ObserverCount() {
    auto& map = m_observers();
    auto it = map.find(GetGenericHash<T>());
    return it == map.end() ? 0 : it->second.list->observers.size();
  }
  template <class T>
  static bool HasEntry() {
    return m_observers().count(GetGenericHash<T>()) > 0;
  }

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
  };
  template <class T>
  struct Slot : SlotBase {
    explicit Slot(DataObserver<T> o) : observer(std::move(o)) {}
    DataObserver<T> observer;
  };
  struct List {
    std::vector<std::shared_ptr<SlotBase>> observers;
    std::vector<std::size_t*> cursors;  // running notifications' positions
  };
  struct Entry {
    std::shared_ptr<List> list;
  };
  struct CursorGuard {
    CursorGuard(List& l, std::size_t* c) : list(l), cursor(c) { list.cursors.push_back(cursor); }
    ~CursorGuard() { std::erase(list.cursors, cursor); }
    List& list;
    std::size_t* cursor;
  };

  // Takes one observer out of its list, keeping running notifications on their next observer,
  // and drops the type's entry once its list is empty.
  static void Remove(std::type_index key, List& list, const SlotBase* slot);

  static std::map<std::type_index, Entry>& m_observers();
};

}  // namespace Tavrix
