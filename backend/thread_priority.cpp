/*
 * Lowers one thread's Linux scheduling priority by reading its current nice value and adding to
 * it, capped at 19, the weakest.
 */
#include "backend/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace backend {

bool ThreadPriority::Lower(int steps) {
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  // A nice value of -1 is legitimate, so only errno, cleared first, tells it from failure.
  errno = 0;
  const int now = ::getpriority(PRIO_PROCESS, tid);
  if (errno != 0) return false;
  return ::setpriority(PRIO_PROCESS, tid, std::min(now + steps, 19)) == 0;
}

}  // namespace backend
