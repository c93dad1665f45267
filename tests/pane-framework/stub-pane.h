// A stand-in pane for the framework's unit tests: the per-pane constants of a Setup-like pane
// and hooks that do what the option panes do while counting their calls.
#pragma once

#include "pane-framework/framework.h"

namespace vq::pane_test {

// How often each hook ran, and what the adjustable ones answer.
struct StubPaneCalls {
  int createCustom = 0;
  int releaseCustom = 0;
  int embedControls = 0;
  int setDefaults = 0;
  int syncPaneFromTicket = 0;
  int syncTicketFromPane = 0;
  int summary = 0;
  int open = 0;
  int close = 0;
  int terminate = 0;
  int updateControls = 0;
  VQUpdateFlag lastUpdateFlag = VQUpdateRefresh;
  int print = 0;
  OSStatus printResult = noErr;  // what MyPrint answers
};

// The counters of the stub pane's hooks; reset between tests.
StubPaneCalls& StubCalls();

// The stub bundle's identifier and folder (tests/pane-framework/data/StubPDE.plugin).
inline constexpr char kStubBundleIdentifier[] = "orvane.test.pde.Stub";

}  // namespace vq::pane_test
