#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Tavrix {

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
class DataEvent {
 public:
  template <class T>
  static void Register(DataObserver<T> observer) {
    auto& entry = m_observers()[GetGenericHash<T>()];
    if (!entry.list) entry.list = std::make_shared<List>();
    entry.list->observers.push_back(std::make_shared<Slot<T>>(std::move(observer)));
  }
  template <class T, class C, class H>
  static void Register(C* object, H handler) {
    Register<T>(DataObserver<T>::Of(object, handler));
  }

  template <class T>
  static void Unregister(const DataObserver<T>& observer) {
    auto& map = m_observers();
    auto it = map.find(GetGenericHash<T>());
    if (it == map.end()) return;
    List& list = *it->second.list;
    for (std::size_t i = 0; i < list.observers.size(); ++i) {
      auto* slot = static_cast<Slot<T>*>(list.observers[i].get());
      if (slot->observer == observer) {
        list.observers.erase(list.observers.begin() + static_cast<std::ptrdiff_t>(i));
        for (std::size_t* cursor : list.cursors)
          if (i < *cursor) --*cursor;
        break;
      }
    }
    if (list.observers.empty()) map.erase(it);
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

  template <class T>
  static std::size_t GetGenericHash() {
    return typeid(T).hash_code();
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

  static std::map<std::size_t, Entry>& m_observers();
};

}  // namespace Tavrix
