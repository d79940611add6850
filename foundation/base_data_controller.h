#pragma once

#include <string_view>

#include "foundation/base_controller.h"
#include "foundation/data_controller.h"

namespace Tavrix {

// A controller that receives a record of type T from whoever showed its scene. The record
// travels through the data store under a wrapper type, so it cannot collide with a T that a
// screen stores for another reason.
template <class T>
class BaseDataController : public BaseController {
 public:
  struct Delivery {
    T data{};
  };

  static void Show(T data, std::string_view sceneName,
                   engine::LoadMode mode = engine::LoadMode::Single,
                   bool ignoreDuplicatedScenes = false) {
    DataController::Add(Delivery{std::move(data)});
    BaseController::Show(sceneName, mode, ignoreDuplicatedScenes);
  }

  virtual void Initialize(T data) { (void)data; }

 protected:
  void on_start() override {
    if (!DataController::Exist<Delivery>()) return;
    T data = DataController::Get<Delivery>().data;
    DataController::Remove<Delivery>();
    Initialize(std::move(data));
  }
};

}  // namespace Tavrix
