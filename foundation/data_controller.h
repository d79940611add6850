#pragma once

#include <any>
#include <map>
#include <typeindex>

namespace Tavrix {

// Process-wide store of at most one value per type. Scenes hand small records to each other
// through it: the writer adds a record under its own type, the next scene reads it back.
class DataController {
 public:
  using Map = std::map<std::type_index, std::any>;

  template <class T>
  static void Add(T data) {
    if (Exist<T>()) Remove<T>();
    m_dataList().emplace(std::type_index(typeid(T)), std::any(std::move(data)));
  }

  // A copy of the stored value, or the type's default value when none is stored.
  template <class T>
  static T Get() {
    auto& list = m_dataList();
    auto it = list.find(std::type_index(typeid(T)));
    if (it == list.end()) return T{};
    return std::any_cast<T>(it->second);
  }

  template <class T>
  static void Remove() {
    m_dataList().erase(std::type_index(typeid(T)));
  }

  template <class T>
  static bool Exist() {
    return m_dataList().count(std::type_index(typeid(T))) > 0;
  }

  // The live map itself, for inspection.
  static Map& GetAll() { return m_dataList(); }

 private:
  static Map& m_dataList();
};

}  // namespace Tavrix
