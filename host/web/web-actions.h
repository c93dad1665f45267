// What the page asks of the dialog: one action per request, as JSON, applied to the dialog as
// the user's clicks, keys and pastes through the toolkit's own event path.
#pragma once

#include <string>

#include "host/web/dialog-state.h"

namespace vq::host::web {

// What an action came to.
struct ActionResult {
  int status = 200;     // 200, or 400 for a malformed action
  std::string refusal;  // why the dialog refused a well-formed action (a disabled choice, ...)
  bool print = false;   // the page pressed Print
  bool cancel = false;  // the page pressed Cancel
};

// What the page sets beside the dialog's own settings.
struct PageSettings {
  bool offerCopies = false;  // the job goes to a queue, which prints the copies
  int copies = 1;
};

// Applies the action to the dialog (a general setting's change to page's copies). Malformed
// actions (not an object, an unknown action, a missing or mistyped member) change nothing and
// answer 400 with the reason in refusal.
ActionResult ApplyAction(PrintDialog* dialog, const Json& action, PageSettings* page);

}  // namespace vq::host::web
