// Runs a program for a test and collects what it prints: no shell, its standard input given as
// text (or a descriptor), its environment with some variables set or removed, and its standard
// output and error read together so that neither pipe can fill and stall it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vq::testsupport {

struct RunOptions {
  // The file to run; empty runs argv[0]. A name without '/' is looked up in PATH.
  std::string program;
  // What the program reads on standard input; it sees the end after the text.
  std::string stdin_text;
  // A descriptor to give as standard input instead of stdin_text (-1: use stdin_text). The
  // caller keeps it and closes it.
  int stdin_fd = -1;
  // Variables set for the program on top of this process's environment (replacing any of the
  // same name), and variables removed from it.
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> unset_environment;
  // Sends standard error into the pipe of standard output, in the order the program wrote
  // them; err stays empty.
  bool merge_stderr = false;
};

// Options with standard error merged into standard output.
RunOptions MergedOutput();

// What a run gave.
struct ProgramRun {
  bool started = false;  // false when the program could not be run at all (see error)
  std::string error;     // why it could not be run, or why reading its output failed
  int exit_status = -1;  // the status it passed to exit; -1 when it did not exit by itself
  int signal = 0;        // the signal that ended it; 0 when it exited
  std::string out;       // its standard output (with its standard error when merged)
  std::string err;       // its standard error

  bool exited() const { return started && signal == 0 && exit_status >= 0; }
};

// Runs argv (argv[0] is the name the program sees) with options and waits for it to end.
ProgramRun RunProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

}  // namespace vq::testsupport
