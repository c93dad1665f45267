// Status codes the pane framework reports; 0 is success, the others are the values the print
// dialog and the panes agree on.
#pragma once

#include "platform/cf/cf-base.h"

enum : OSStatus {
  kVQMissingArgumentErr = -50,    // a missing argument or ticket value
  kVQOutOfMemoryErr = -108,       // storage could not be had
  kVQNoContextErr = -9530,        // no pane context or session; no constraint list;
                                  // a pane's refusal to print
  kVQNoTicketErr = -30891,        // the session lacks a ticket; unsupported printer model
  kVQNoPaperNameErr = -9589,      // no paper name in the tickets
  kVQEventNotHandledErr = -9874,  // an event left to the toolkit's standard handling
  kVQNoInterfaceErr = static_cast<OSStatus>(0x80000004U),     // interface not supported
  kVQInterfaceMemoryErr = static_cast<OSStatus>(0x80000002U)  // no storage for an interface
};
