// Each printer prints one job at a time, in the order the jobs arrived, and a cancel never
// races a job's start or end. PAPPL 1.3.1's own job start does neither (see job-queue.cc): the
// app takes over the body of PAPPL's job threads and PAPPL's cancel and hold.
#pragma once

#include <pappl/pappl.h>

#include <string>

namespace vqapp {

// Called by the print callbacks on the job's own thread when they start and when the stream is
// written: marks the job as started and applies a cancel asked for meanwhile. false when the job
// is canceled and nothing more is to be printed.
bool JobGoesOn(pappl_job_t* job);

// Starts the queue's own thread, which applies (once a second) the cancels asked for jobs that
// PAPPL made processing but whose print callback has not begun (a device that does not open).
// spool_folder is PAPPL's spool folder: a job's document there is removed as soon as the job ends.
void StartJobQueue(const std::string& spool_folder);

}  // namespace vqapp
