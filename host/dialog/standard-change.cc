// Changing the dialog's standard settings (paper, paper source, two-sided printing,
// collation) after the dialog opened, as the dialog's own panes do while it is shown.
#include "host/dialog/print-dialog.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/print-ticket.h"

namespace vq::host {

bool PrintDialog::ChangeStandardSettings(const DialogOptions& changes, std::string* error) {
  // The settings as they stand, with the changes over them; ApplyStandardSettings checks them
  // against the PPD and stores them all.
  DialogOptions next;
  next.paper = changes.paper             ? changes.paper
               : standard_.paper.empty() ? std::nullopt
                                         : std::optional<std::string>(standard_.paper);
  if (changes.collate || ppd_.MainIndex("Collate") != 0) {
    next.collate = changes.collate.value_or(standard_.collate);
  }
  if (changes.duplex || DuplexChoice(standard_.duplex) != nullptr) {
    next.duplex = changes.duplex.value_or(standard_.duplex);
  }
  const std::string source = changes.source.value_or(standard_.source);
  if (!source.empty()) next.source = source;

  const StandardSettings before = standard_;
  if (!ApplyStandardSettings(next, error)) {
    standard_ = before;
    return false;
  }
  // Back to automatic: no paper source in the print settings.
  if (source.empty() && !before.source.empty()) {
    VQTicketRemoveItem(VQSessionGetTicket(session_, kVQPrintSettingsTicketKey),
                       kVQPrimaryPaperFeedKey);
  }
  // The shown pane opens again, so that its constraints see the new settings; the others do
  // when they are shown.
  if (shown_) shown_->plugin.pane()->vtable->Open(shown_->context);
  return true;
}

}  // namespace vq::host
