// Opening the compiled PPD of a session's printer-info ticket: the framework opens it for one
// operation and its owner closes it when the operation returns.
#pragma once

#include "pane-framework/context.h"
#include "platform/ppd/unique-compiled-ppd.h"
#include "platform/printing/print-keys.h"

namespace vq::pane {

// Fetches the session's printer-info ticket and opens its PPD into *ppd (output), closing what
// it held; the first failure's status.
inline OSStatus OpenSessionPPD(PMPrintSession session, vq::ppd::UniqueCompiledPPD* ppd) {
  ppd->Close();
  PMTicketRef printerInfo = 0;
  const OSStatus status =
      Common_GetTicketFromSession(session, kVQPrinterInfoTicketKey, &printerInfo);
  if (status != noErr) return status;
  return ppd->Open(printerInfo);
}

}  // namespace vq::pane
