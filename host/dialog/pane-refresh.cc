// Bringing every pane up to date after an action, shown or not, as the dialog's own window
// would: the option panes see each other's choices through the print settings, so each is
// saved to them and refreshed until none changes any more.
#include <vector>

#include "bundles/pane-bundles.h"
#include "host/dialog/control-walk.h"
#include "host/dialog/print-dialog.h"
#include "platform/toolkit/toolkit.h"

namespace vq::host {
namespace {

// The values of every PPD-bound control, to see whether a pass changed any.
std::vector<SInt16> Values(std::vector<std::unique_ptr<DialogPane>>& panes) {
  std::vector<SInt16> values;
  std::vector<ControlRef> pending;
  for (auto& pane : panes) {
    if (pane->initStatus == 0 && pane->prologued && pane->userPane) {
      pending.push_back(pane->userPane);
    }
  }
  while (!pending.empty()) {
    ControlRef container = pending.back();
    pending.pop_back();
    for (ControlRef control : SubControls(container)) {
      const ShownKind kind = KindOf(control);
      if (kind == ShownKind::kGroup) pending.push_back(control);
      if (kind == ShownKind::kPopup || kind == ShownKind::kCheckBox) {
        values.push_back(GetControlValue(control));
        values.push_back(static_cast<SInt16>(IsControlEnabled(control)));
      }
    }
  }
  return values;
}

}  // namespace

void PrintDialog::RefreshPanes() {
  // The Security pane is only refreshed, never saved here: saving switches off a feature whose
  // required field is still empty, which the user may be about to fill in. Its options rule
  // out none of the other panes' choices, so they need nothing of it.
  auto saves = [](const DialogPane& pane) {
    return pane.kind != kVQPaneBundles[kVQPaneSecurity].identifier;
  };
  // A few passes settle any chain of choices ruling each other out; one is the usual case.
  constexpr int kPasses = 3;
  for (int pass = 0; pass < kPasses; ++pass) {
    const std::vector<SInt16> before = Values(panes_);
    if (shown_ && saves(*shown_)) {
      shown_->plugin.pane()->vtable->Sync(shown_->context, session_, kVQSyncPaneToTicket);
    }
    for (auto& pane : panes_) {
      if (pane.get() == shown_ || !pane->prologued || pane->initStatus != 0) continue;
      if (saves(*pane)) {
        pane->plugin.pane()->vtable->Sync(pane->context, session_, kVQSyncPaneToTicket);
      } else {
        pane->plugin.pane()->vtable->Open(pane->context);
      }
    }
    if (shown_) shown_->plugin.pane()->vtable->Open(shown_->context);
    if (Values(panes_) == before) break;
  }
}

}  // namespace vq::host
