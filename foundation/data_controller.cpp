/*
 * Holds the store in a function-local static, built on first use.
 */
#include "foundation/data_controller.h"

namespace Tavrix {

DataController::Map& DataController::m_dataList() {
  static Map list;
  return list;
}

}  // namespace Tavrix
