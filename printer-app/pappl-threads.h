// PAPPL's own threads (one per client connection, one per job) counted while they run, so that
// the system they use is freed only once they have ended.
#pragma once

namespace vqapp {

// Counts the thread that makes it as one of PAPPL's until it is destroyed.
class CountedPapplThread {
 public:
  CountedPapplThread();
  ~CountedPapplThread();
  CountedPapplThread(const CountedPapplThread&) = delete;
  CountedPapplThread& operator=(const CountedPapplThread&) = delete;
};

}  // namespace vqapp
