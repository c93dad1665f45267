// Submitting a job file to a CUPS queue over IPP (Create-Job, then Send-Document), with the
// job options sent as the exact texts the print settings hold.
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"

namespace vq::host {

struct QueueJob {
  std::string server;  // HOST[:PORT] (or a local socket path); empty: the client's default
  std::string queue;   // the queue's name
  std::string title;   // the job's name
  std::vector<KeywordChoice> options;  // the job options, as the options command prints them
  std::string jobFile;                 // the document
  int copies = 1;                      // sent as the job's copies attribute when more than one
};

// Submits the job and returns its id (greater than 0), or 0 with a message when the job file
// cannot be read, the server cannot be reached, or the server or queue refuses the job. A job
// whose document is refused is cancelled, so that no empty job waits in the queue.
int SubmitJob(const QueueJob& job, std::string* error);

}  // namespace vq::host
