// Finding and explaining the choices the dialog changed by itself between two looks at its panes.
#include "host/dialog/choice-changes.h"

#include "host/dialog/choice-blocker.h"
#include "host/dialog/control-walk.h"
#include "pane-framework/control-reference.h"
#include "platform/toolkit/toolkit.h"

namespace vq::host {
namespace {

// Takes snapshots of the pop-ups and check boxes in the dialog's panes, and compares two of them.
// ShownChoices hands each ready pane to Collect, which descends through groups and appends one
// entry per bound control. ChoiceChanges pairs the entries of two snapshots by keyword, asks
// RuledOutBy for a reason and builds the sentence; ChangesJson turns the result into JSON.
// RuledOutBy reads the live controls and menus rather than the snapshot, so the comparison has to
// run while the dialog is still in the state that the later snapshot recorded.
void Collect(const PpdLookup& ppd, ControlRef container, std::vector<ShownChoice>* out) {
  for (ControlRef control : SubControls(container)) {
    const ShownKind kind = KindOf(control);
    if (kind == ShownKind::kGroup) Collect(ppd, control, out);
    if (kind != ShownKind::kPopup && kind != ShownKind::kCheckBox) continue;
    const auto main = vq::pane::ControlMainIndex(control);
    const std::vector<PpdChoice> choices = ppd.Choices(main);
    ShownChoice shown;
    shown.keyword = ppd.MainKeyword(main);
    // The keyword is what pairs the entries of two snapshots, so a control without one is left
    // out.
    if (shown.keyword.empty()) continue;
    shown.label = ppd.MainText(main);
    shown.control = control;
    shown.value = GetControlValue(control);
    // Pop-up values count from 1 and check box values from 0, while choices count from 0: a pop-up
    // at 3 reads choices[2], a check box at 1 reads choices[1]. A pop-up at 0 gives -1, which the
    // range check below turns away, so choice and text stay empty.
    const long position = kind == ShownKind::kPopup ? shown.value - 1 : shown.value;
    if (position >= 0 && position < static_cast<long>(choices.size())) {
      shown.choice = choices[static_cast<std::size_t>(position)].keyword;
      shown.text = choices[static_cast<std::size_t>(position)].displayName;
    }
    out->push_back(std::move(shown));
  }
}

// The display text of a choice of the option keyword, the keyword itself when unknown.
std::string ChoiceName(const PpdLookup& ppd, const std::string& keyword,
                       const std::string& choice) {
  for (const PpdChoice& entry : ppd.Choices(ppd.MainIndex(keyword))) {
    if (entry.keyword == choice) return entry.displayName;
  }
  return choice;
}

// What now rules out the former choice of a changed control, in words; empty when it is still
// available or its pane noted no cause.
std::string RuledOutBy(const PpdLookup& ppd, const ShownChoice& was, const ShownChoice& now) {
  ControlRef control = now.control;
  if (!control || was.choice.empty()) return std::string();
  std::optional<ChoiceBlocker> blocker;
  if (KindOf(control) == ShownKind::kPopup) {
    MenuRef menu = GetControlPopupMenuHandle(control);
    const auto item = static_cast<MenuItemIndex>(was.value);
    // The former item's own cause goes before that of the whole control, which is asked for as
    // item 0. The item number comes from the earlier snapshot, so it is checked against the menu
    // as it is now.
    if (item >= 1 && item <= CountMenuItems(menu) && !IsMenuItemEnabled(menu, item)) {
      blocker = BlockerOf(ppd, control, item);
    } else if (!IsControlEnabled(control)) {
      blocker = BlockerOf(ppd, control, 0);
    }
  } else if (!IsControlEnabled(control)) {
    blocker = BlockerOf(ppd, control, 0);
  }
  // A cause that names the control's own option is dropped, since the sentence would explain the
  // option by itself.
  if (!blocker || blocker->keyword == now.keyword) return std::string();
  std::string words = was.text + " cannot be used while " +
                      ppd.MainText(ppd.MainIndex(blocker->keyword)) + " is " +
                      ChoiceName(ppd, blocker->keyword, blocker->choice);
  if (blocker->installed) words += " (an installed option the administrator set)";
  return words;
}

}  // namespace

std::vector<ShownChoice> ShownChoices(PrintDialog* dialog) {
  std::vector<ShownChoice> shown;
  for (const auto& pane : dialog->panes()) {
    if (pane->initStatus == 0 && pane->prologued && pane->userPane) {
      Collect(dialog->ppd(), pane->userPane, &shown);
    }
  }
  return shown;
}

// The first entry with the keyword wins. An empty keyword finds nothing, because Collect stores no
// entry without one, so callers can pass it for "no choice made".
std::string ChoiceInWords(const std::vector<ShownChoice>& shown, const std::string& keyword) {
  for (const ShownChoice& choice : shown) {
    if (choice.keyword == keyword) return choice.label + " " + choice.text;
  }
  return std::string();
}

std::vector<ChoiceChange> ChoiceChanges(const PrintDialog& dialog,
                                        const std::vector<ShownChoice>& before,
                                        const std::vector<ShownChoice>& after,
                                        const std::string& chosen,
                                        const std::vector<std::string>& alerts,
                                        const std::string& cause) {
  std::vector<ChoiceChange> changes;
  for (const ShownChoice& now : after) {
    if (now.keyword == chosen) continue;
    for (const ShownChoice& was : before) {
      // The control values decide whether something changed, not the texts. An option found in
      // only one of the snapshots yields no change.
      if (was.keyword != now.keyword || was.value == now.value) continue;
      ChoiceChange change{was, now, RuledOutBy(dialog.ppd(), was, now), {}};
      // Nothing ties an alert to one option, so every change that has no reason of its own gets
      // all the alerts, joined by spaces.
      if (change.reason.empty() && !alerts.empty()) {
        for (const std::string& alert : alerts) {
          change.reason += (change.reason.empty() ? "" : " ") + alert;
        }
      }
      if (change.reason.empty() && !cause.empty()) change.reason = "it goes with " + cause;
      const std::string from = was.text.empty() ? std::string() : " from " + was.text;
      change.sentence = now.text.empty()
                            ? now.label + " no longer has a choice (it was " + was.text + ")"
                            : now.label + " changed" + from + " to " + now.text;
      if (!change.reason.empty()) {
        // An alert is a sentence of its own; a reason in words goes on after a colon.
        const bool sentence = change.reason.back() == '.';
        // An alert "Enter a key." is added as ". Enter a key." and keeps its own full stop; "it
        // goes with Secure Print On" becomes ": it goes with Secure Print On."
        change.sentence += sentence ? ". " + change.reason : ": " + change.reason + ".";
      } else {
        change.sentence += ".";
      }
      changes.push_back(std::move(change));
    }
  }
  return changes;
}

nlohmann::ordered_json ChangesJson(const std::vector<ChoiceChange>& changes) {
  // Starting from an explicit array makes an empty list of changes come out as [] instead of null.
  nlohmann::ordered_json changed = nlohmann::ordered_json::array();
  for (const ChoiceChange& change : changes) {
    changed.push_back({{"keyword", change.now.keyword},
                       {"text", change.now.text},
                       {"choice", change.now.choice},
                       {"label", change.now.label},
                       {"was", {{"choice", change.was.choice}, {"text", change.was.text}}},
                       {"reason", change.reason},
                       {"message", change.sentence}});
  }
  return changed;
}

}  // namespace vq::host
