// Which operations any user may ask for: printing and the operations on jobs, not an
// administrator's.
#include "printer-app/default-access.h"

#include <gtest/gtest.h>

namespace vqapp {
namespace {

// Checks a table of IPP operations against IsOpenToEveryone, each with whether the request
// addresses a printer: the open ones are those a user needs for printing and for single jobs, and
// the rest stay closed.
TEST(DefaultAccess, EveryonePrintsNobodyElseAdministers) {
  struct Case {
    ipp_op_t op;
    bool printer_addressed;
    bool open;
  };
  // CANCEL_JOB is open but CANCEL_JOBS is not, and subscriptions are open in the case that
  // addresses a printer; a new operation needs a row with its flag.
  const Case cases[] = {
      {IPP_OP_PRINT_JOB, true, true},
      {IPP_OP_CREATE_JOB, true, true},
      {IPP_OP_CANCEL_JOB, true, true},
      {IPP_OP_GET_JOBS, true, true},
      {IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, true, true},
      {IPP_OP_CREATE_SYSTEM_SUBSCRIPTIONS, false, false},
      {IPP_OP_GET_SUBSCRIPTIONS, false, false},
      {IPP_OP_CANCEL_JOBS, true, false},
      {IPP_OP_PAUSE_PRINTER, true, false},
      {IPP_OP_SET_PRINTER_ATTRIBUTES, true, false},
      {IPP_OP_CREATE_PRINTER, false, false},
      {IPP_OP_DELETE_PRINTER, false, false},
      {IPP_OP_SET_SYSTEM_ATTRIBUTES, false, false},
      {IPP_OP_SHUTDOWN_ALL_PRINTERS, false, false},
      {IPP_OP_DISABLE_PRINTER, true, false},
      {IPP_OP_ENABLE_PRINTER, true, false},
      {IPP_OP_RESUME_PRINTER, true, false},
      {IPP_OP_HOLD_NEW_JOBS, true, false},
  };
  for (const Case& c : cases) {
    // The operation's name in the message tells which row failed, as the loop goes on after a
    // mismatch.
    EXPECT_EQ(IsOpenToEveryone(c.op, c.printer_addressed), c.open) << ippOpString(c.op);
  }
}

}  // namespace
}  // namespace vqapp
