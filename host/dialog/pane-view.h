// What a person sees of a pane: its title, its shown controls in layout order with their
// choices and enabled states, and its summary.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/dialog/choice-blocker.h"
#include "host/dialog/choice-changes.h"
#include "host/dialog/print-dialog.h"

namespace vq::host {

struct ChoiceView {
  std::string keyword;
  std::string name;  // display name
  bool enabled = true;
  // A disabled choice: why (the blocker's reason, else kUnnotedReason) and what blocks it.
  std::string reason;
  std::optional<ChoiceBlocker> blocker;
};

// ControlView::current of a pop-up with no item chosen (value 0, for example when the PPD's
// default names no choice of the option).
inline constexpr std::size_t kNoChoice = static_cast<std::size_t>(-1);

struct ControlView {
  std::string label;    // the label's text without its trailing ":"
  std::string kind;     // "pop-up", "check box", "radio group" or "edit field"
  std::string keyword;  // the PPD main keyword the control shows (pop-ups and check boxes)
  std::string field;    // an edit field's name (secureKey, userName, ...)
  std::string text;     // an edit field's text, one "*" per character for a password field
  bool password = false;
  bool enabled = true;
  Rect bounds{0, 0, 0, 0};  // the control's place in the window
  std::size_t current = 0;  // list position of the current choice, or kNoChoice
  std::vector<ChoiceView> choices;
  // A pop-up greyed out as a whole: what the pane noted as the cause, when it did.
  std::optional<ChoiceBlocker> blocker;
};

struct PaneView {
  std::string title;
  std::string kind;
  OSStatus status = 0;  // Initialize's status
  std::vector<ControlView> controls;
  std::vector<std::pair<std::string, std::string>> summary;
};

// Shows the pane (opening it as the dialog does) and reads it.
PaneView ViewPane(PrintDialog* dialog, DialogPane* pane);

// The views as text, one block per pane, then the alerts the panes raised; a pop-up with no
// item chosen says "no choice" where the current choice would stand, and marks no item.
std::string FormatPanesText(const std::vector<PaneView>& panes,
                            const std::vector<std::string>& alerts = {});
// The views as one JSON document: {"panes": [{title, kind, status, controls, summary}],
// "alerts": [text, ...]}; a pop-up with no item chosen has "current": null; a disabled choice
// has "reason" (text) and "blocked_by" ({keyword, choice, installed} or null); "changed" lists
// the choices the dialog changed besides the user's own (ChangesJson).
std::string FormatPanesJson(const std::vector<PaneView>& panes,
                            const std::vector<std::string>& alerts = {},
                            const std::vector<ChoiceChange>& changed = {});

}  // namespace vq::host
