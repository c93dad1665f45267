// One job at a time per printer, in arrival order, and cancels that never race a job's start.
//
// PAPPL 1.3.1 starts a printer's next job from _papplPrinterCheckJobs, which every thread that
// submits, releases or finishes a job calls. It reads "is a job processing" without its lock and
// starts a thread for the first pending job it finds, while that job stays pending until the new
// thread runs: two callers start two threads for one printer (the same job twice, or two jobs
// writing to one device), and a Cancel-Job in between frees the job's file name and files the
// job as completed before its thread makes it processing (and completed a second time at its
// end). It keeps active jobs newest first, so the newest pending job is the one started. It
// closes a file: device after it has marked the printer free, while the next job may already
// write to that device. And a cancel that meets a job as it completes files it twice.
//
// libpappl calls _papplJobProcess (the body of its job threads), _papplJobProcessRaster (a
// raster job streamed from its client), _papplPrinterCheckJobs, papplJobCancel, papplJobHold and
// papplPrinterCancelAllJobs through its dynamic symbol table, so the definitions below, in the
// program, are the ones it calls; each hands on to libpappl's own. With them:
//  - a printer's job threads take the printer's one slot in turn; a thread that finds the slot
//    taken ends at once (the job it was started for stays pending), and one that takes it prints
//    the oldest pending job, whatever job it was started for;
//  - the slot is given up only when PAPPL's job processing has returned, device closed;
//  - a cancel of a job that holds the slot is applied by the job's own thread, when its print
//    callback starts or has written the stream (JobGoesOn), so that the job is never filed twice;
//    any other cancel runs under the queue's lock, where no job can be taken.
#include "printer-app/job-queue.h"

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "printer-app/pappl-threads.h"

extern "C" {
// libpappl's own entry points, which this file replaces (they are not in PAPPL's headers).
void* _papplJobProcess(pappl_job_t* job);
void _papplJobProcessRaster(pappl_job_t* job, pappl_client_t* client);
void _papplPrinterCheckJobs(pappl_printer_t* printer);
}

namespace vqapp {

namespace {

// libpappl's definition of the function named name.
template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Slot {
  pappl_job_t* job = nullptr;     // the job printing (or about to), null when the printer is free
  bool started = false;           // its print callback has begun
  bool cancel_asked = false;      // a cancel waits for the job's own thread
  std::map<int, bool> streaming;  // raster jobs waiting for the printer: id, cancel asked
};

// The queue's state lives as long as the process: its own thread and PAPPL's threads still use it
// while the process exits, so it is never destroyed.
struct QueueState {
  std::mutex mutex;
  std::condition_variable slot_freed;
  std::map<pappl_printer_t*, Slot> slots;  // by printer; guarded by mutex
  std::string spool_folder;                // set before the server runs
};
QueueState& state = *new QueueState;
std::mutex& queue_mutex = state.mutex;
std::condition_variable& slot_freed = state.slot_freed;
std::map<pappl_printer_t*, Slot>& slots = state.slots;
std::string& spool_folder = state.spool_folder;

// Removes the document of job, which has ended, when it is one of PAPPL's spool files. PAPPL
// keeps the newest ended job's document (printers keep one preserved job so that PAPPL trims
// the job history after every job, see app-system.cc); a job's document is kept no longer.
void RemoveDocument(pappl_job_t* job) {
  const char* filename = papplJobGetFilename(job);
  if (filename == nullptr || spool_folder.empty()) return;
  const std::string path = filename;
  if (path.size() > spool_folder.size() &&
      path.compare(0, spool_folder.size(), spool_folder) == 0 && path[spool_folder.size()] == '/' &&
      path.find('/', spool_folder.size() + 1) == std::string::npos) {
    unlink(filename);
  }
}

// The printer's oldest pending job, leaving out the ids in skip (jobs streamed from clients).
pappl_job_t* OldestPending(pappl_printer_t* printer, const std::map<int, bool>& skip) {
  struct Pick {
    const std::map<int, bool>* skip;
    pappl_job_t* job = nullptr;
    int id = INT_MAX;
  } pick{&skip};
  papplPrinterIterateActiveJobs(
      printer,
      [](pappl_job_t* job, void* data) {
        auto& p = *static_cast<Pick*>(data);
        const int id = papplJobGetID(job);
        if (papplJobGetState(job) == IPP_JSTATE_PENDING && id < p.id && !p.skip->count(id)) {
          p.id = id;
          p.job = job;
        }
      },
      &pick, 1, 0);
  return pick.job;
}

// Whether printer is still one of system's (PAPPL deletes a printer marked for deletion when
// its job ends).
bool StillThere(pappl_system_t* system, pappl_printer_t* printer) {
  struct Find {
    pappl_printer_t* printer;
    bool found = false;
  } find{printer};
  papplSystemIteratePrinters(
      system,
      [](pappl_printer_t* p, void* data) {
        auto& f = *static_cast<Find*>(data);
        f.found = f.found || p == f.printer;
      },
      &find);
  return find.found;
}

// Frees printer's slot (printer of system) and lets PAPPL start what is pending.
void FreeSlot(pappl_system_t* system, pappl_printer_t* printer) {
  if (!StillThere(system, printer)) {
    const std::lock_guard lock(queue_mutex);
    slots.erase(printer);
    return;
  }
  {
    const std::lock_guard lock(queue_mutex);
    slots[printer] = Slot{{}, {}, {}, std::move(slots[printer].streaming)};
  }
  slot_freed.notify_all();
  _papplPrinterCheckJobs(printer);
}

bool Ended(pappl_job_t* job) {
  return papplJobGetState(job) >= IPP_JSTATE_CANCELED;
}

using CancelFunction = void (*)(pappl_job_t*);
CancelFunction PapplCancel() {
  static const auto cancel = Next<CancelFunction>("papplJobCancel");
  return cancel;
}

}  // namespace

// Applies the cancels asked for jobs that PAPPL made processing but whose print callback has not
// begun.
void ApplyWaitingCancels();

void StartJobQueue(const std::string& folder) {
  spool_folder = folder;
  // The cancels of jobs stuck before their print callback are applied from a thread of the
  // queue's own: PAPPL's timers run under its system lock, which must not be held with the
  // queue's lock.
  std::thread([] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      ApplyWaitingCancels();
    }
  }).detach();
}

bool JobGoesOn(pappl_job_t* job) {
  bool cancel = false;
  {
    const std::lock_guard lock(queue_mutex);
    Slot& slot = slots[papplJobGetPrinter(job)];
    if (slot.job == job) {
      slot.started = true;
      cancel = std::exchange(slot.cancel_asked, false);
    }
  }
  // On the job's own thread the job is processing and cannot end meanwhile.
  if (cancel) PapplCancel()(job);
  return !papplJobIsCanceled(job);
}

void ApplyWaitingCancels() {
  const std::lock_guard lock(queue_mutex);
  for (auto& [printer, slot] : slots) {
    // Holding the lock keeps the job's print callback, and so its end, from going on.
    if (slot.job != nullptr && slot.cancel_asked && !slot.started &&
        papplJobGetState(slot.job) == IPP_JSTATE_PROCESSING) {
      slot.cancel_asked = false;
      PapplCancel()(slot.job);
    }
  }
}

}  // namespace vqapp

using vqapp::queue_mutex;
using vqapp::slots;

extern "C" void* _papplJobProcess(pappl_job_t* started_for) {
  static const auto process = vqapp::Next<void* (*)(pappl_job_t*)>("_papplJobProcess");
  // The system is freed only once the thread has ended (pappl-threads.h).
  const vqapp::CountedPapplThread counted;
  pappl_printer_t* printer = papplJobGetPrinter(started_for);
  pappl_job_t* job = nullptr;
  {
    const std::lock_guard lock(queue_mutex);
    vqapp::Slot& slot = slots[printer];
    if (slot.job != nullptr) return nullptr;  // the printer is busy; its job's end starts the next
    job = vqapp::OldestPending(printer, slot.streaming);
    if (job == nullptr) return nullptr;
    slot.job = job;
  }
  pappl_system_t* system = papplPrinterGetSystem(printer);
  process(job);
  vqapp::RemoveDocument(job);
  vqapp::FreeSlot(system, printer);
  return nullptr;
}

extern "C" void _papplJobProcessRaster(pappl_job_t* job, pappl_client_t* client) {
  static const auto process =
      vqapp::Next<void (*)(pappl_job_t*, pappl_client_t*)>("_papplJobProcessRaster");
  pappl_printer_t* printer = papplJobGetPrinter(job);
  const int id = papplJobGetID(job);
  {
    // The client's connection waits until the jobs sent before this one are printed.
    std::unique_lock lock(queue_mutex);
    slots[printer].streaming.emplace(id, false);
    for (;;) {
      vqapp::Slot& slot = slots[printer];
      if (slot.job == nullptr) {
        pappl_job_t* older = vqapp::OldestPending(printer, {});
        if (older == nullptr || papplJobGetID(older) >= id) break;
      }
      // Older jobs may also end by a cancel, which does not signal: look again after a while.
      vqapp::slot_freed.wait_for(lock, std::chrono::milliseconds(200));
    }
    vqapp::Slot& slot = slots[printer];
    slot.job = job;
    slot.cancel_asked = slot.streaming[id];
    slot.streaming.erase(id);
  }
  pappl_system_t* system = papplPrinterGetSystem(printer);
  process(job, client);
  vqapp::FreeSlot(system, printer);
}

extern "C" void _papplPrinterCheckJobs(pappl_printer_t* printer) {
  static const auto check = vqapp::Next<void (*)(pappl_printer_t*)>("_papplPrinterCheckJobs");
  {
    const std::lock_guard lock(queue_mutex);
    // A busy printer starts its next job when the slot is freed.
    if (slots[printer].job != nullptr) return;
  }
  check(printer);
}

extern "C" void papplJobCancel(pappl_job_t* job) {
  if (job == nullptr) return;
  const std::lock_guard lock(queue_mutex);
  // PAPPL files an ended job as completed a second time.
  if (vqapp::Ended(job)) return;
  vqapp::Slot& slot = slots[papplJobGetPrinter(job)];
  if (slot.job == job) {
    slot.cancel_asked = true;
    return;
  }
  if (const auto waiting = slot.streaming.find(papplJobGetID(job));
      waiting != slot.streaming.end()) {
    waiting->second = true;
    return;
  }
  vqapp::PapplCancel()(job);
}

extern "C" bool papplJobHold(pappl_job_t* job, const char* username, const char* until,
                             time_t until_time) {
  static const auto hold =
      vqapp::Next<bool (*)(pappl_job_t*, const char*, const char*, time_t)>("papplJobHold");
  if (job == nullptr) return false;
  const std::lock_guard lock(queue_mutex);
  const vqapp::Slot& slot = slots[papplJobGetPrinter(job)];
  // A job taken for printing is past holding.
  if (slot.job == job || slot.streaming.count(papplJobGetID(job))) return false;
  return hold(job, username, until, until_time);
}

extern "C" void papplPrinterCancelAllJobs(pappl_printer_t* printer) {
  if (printer == nullptr) return;
  std::vector<int> ids;
  papplPrinterIterateActiveJobs(
      printer,
      [](pappl_job_t* job, void* data) {
        static_cast<std::vector<int>*>(data)->push_back(papplJobGetID(job));
      },
      &ids, 1, 0);
  for (const int id : ids) papplJobCancel(papplPrinterFindJob(printer, id));
}
