// The system outlives PAPPL's threads.
//
// When its main loop ends, PAPPL 1.3.1 frees the system (papplSystemDelete) without waiting for
// its client threads: a client closing its connection then takes the freed system's lock to
// count itself out (_papplClientDelete), and a job thread that has just finished may still ask
// its printer for the next job. libpappl starts its client threads with _papplClientRun and
// calls papplSystemDelete through its dynamic symbol table, so the definitions below, in the
// program, are the ones used: each client and job thread is counted while it runs, and the
// system is freed once none runs. A client that keeps an idle connection open may wait 30
// seconds before its thread ends; after a second the system is left as it is (the process is
// ending, and a pointer to it is kept so that a leak check does not count it).
#include "printer-app/pappl-threads.h"

#include <dlfcn.h>
#include <pappl/pappl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vqapp {
namespace {

// Lives as long as the process: threads still count themselves out while it exits.
struct Threads {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};
Threads& threads = *new Threads;

// The system left to the process's end, reachable.
pappl_system_t* kept_system = nullptr;

// Waits until none of PAPPL's threads runs, at most timeout; true when none does.
bool NoneRunning(std::chrono::milliseconds timeout) {
  std::unique_lock lock(threads.mutex);
  return threads.ended.wait_for(lock, timeout, [] { return threads.running == 0; });
}

}  // namespace

CountedPapplThread::CountedPapplThread() {
  const std::lock_guard lock(threads.mutex);
  ++threads.running;
}

CountedPapplThread::~CountedPapplThread() {
  {
    const std::lock_guard lock(threads.mutex);
    --threads.running;
  }
  threads.ended.notify_all();
}

}  // namespace vqapp

extern "C" void* _papplClientRun(pappl_client_t* client) {
  static const auto run =
      reinterpret_cast<void* (*)(pappl_client_t*)>(dlsym(RTLD_NEXT, "_papplClientRun"));
  const vqapp::CountedPapplThread counted;
  return run(client);
}

extern "C" void papplSystemDelete(pappl_system_t* system) {
  static const auto remove =
      reinterpret_cast<void (*)(pappl_system_t*)>(dlsym(RTLD_NEXT, "papplSystemDelete"));
  if (system == nullptr) return;
  if (!vqapp::NoneRunning(std::chrono::seconds(1))) {
    vqapp::kept_system = system;
    return;
  }
  remove(system);
}
