// Which operations other machines may do without an authentication service: printing and the
// operations on jobs, not the administrator's (a loopback test cannot be another machine).
#include "printer-app/default-access.h"

#include <gtest/gtest.h>

namespace vqapp {
namespace {

TEST(DefaultAccess, OtherMachinesPrintButDoNotAdminister) {
  struct Case {
    ipp_op_t op;
    bool printer_addressed;
    bool open;
  };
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOpenToOtherMachines(c.op, c.printer_addressed), c.open) << ippOpString(c.op);
  }
}

}  // namespace
}  // namespace vqapp
