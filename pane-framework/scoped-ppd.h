// ScopedPPD: the compiled PPD of a session's printer-info ticket, open for one framework
// operation and closed when the operation returns.
#pragma once

#include "pane-framework/context.h"
#include "platform/ppd/compiled-ppd.h"
#include "platform/printing/print-keys.h"

namespace vq::pane {

class ScopedPPD {
 public:
  ScopedPPD() = default;
  ScopedPPD(const ScopedPPD&) = delete;
  ScopedPPD& operator=(const ScopedPPD&) = delete;
  ~ScopedPPD() { Close(); }

  // Fetches the session's printer-info ticket and opens its PPD; the first failure's status.
  OSStatus Open(PMPrintSession session) {
    Close();
    OSStatus status = Common_GetTicketFromSession(session, kVQPrinterInfoTicketKey, &ticket_);
    if (status != noErr) return status;
    return OpenFromTicket(ticket_);
  }
  // Opens the PPD of a printer-info ticket.
  OSStatus OpenFromTicket(PMTicketRef printerInfo) {
    Close();
    ticket_ = printerInfo;
    PPDContextViel opened = nullptr;
    OSStatus status = ppdOpenCompiledPPDFromTicket(printerInfo, &opened, &spec_);
    if (status != noErr) return status;
    ppd_ = opened;
    return noErr;
  }
  void Close() {
    if (ppd_ != nullptr) ppdCloseCompiledPPDFromTicket(ppd_, &spec_);
    ppd_ = nullptr;
  }

  PPDContextViel get() const { return ppd_; }
  PMTicketRef printerInfo() const { return ticket_; }

 private:
  PPDContextViel ppd_ = nullptr;
  PPDFileSpec spec_{};
  PMTicketRef ticket_ = 0;
};

}  // namespace vq::pane
