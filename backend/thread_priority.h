#pragma once

namespace backend {

// Scheduling priority of the calling thread alone (Linux gives each thread its own nice value).
class ThreadPriority {
 public:
  // Runs the calling thread `steps` nice steps below where it is, for work that must yield the
  // processor to requests waiting on it; false when the system refuses.
  static bool Lower(int steps);
};

}  // namespace backend
