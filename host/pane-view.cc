// Reading a pane's controls into views, and writing the views as text or JSON.
#include "host/pane-view.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "host/blocker-json.h"
#include "host/control-walk.h"
#include "host/security-fields.h"
#include "platform/toolkit/describe.h"
#include "platform/toolkit/toolkit.h"

namespace vq::host {
namespace {

// Turns the live controls of a pane into plain view records and writes those records as text or
// JSON. ViewPane brings the pane forward, lets ViewControls walk the control tree and build a view
// for each shown control of a known kind, then sorts the views by position. The two formatters
// work from the records alone, so the controls must be read first. A view's current is an index
// into its choices, and the formatters check its range before using it.
std::string WithoutColon(std::string text) {
  if (!text.empty() && text.back() == ':') text.pop_back();
  return text;
}

// Why a disabled choice is disabled.
void NoteBlocker(const PpdLookup& ppd, ControlRef control, MenuItemIndex item, ChoiceView* choice) {
  // The reason is filled even when no blocker is found, so the text output has something to print
  // after "why:" for a disabled choice.
  choice->blocker = BlockerOf(ppd, control, item);
  choice->reason = choice->blocker ? choice->blocker->reason : kUnnotedReason;
}

// The view of one pop-up or check box; label is the text shown for it.
ControlView ViewControl(const PpdLookup& ppd, ControlRef control, const std::string& label) {
  ControlView view;
  // The low 16 bits of the control's reference hold the PPD main index: a reference of 0x0003000C
  // gives 12, and the upper bits are ignored.
  const auto main = static_cast<SInt16>(GetControlReference(control) & 0xFFFF);
  view.keyword = ppd.MainKeyword(main);
  view.label = WithoutColon(label.empty() ? view.keyword : label);
  view.enabled = IsControlEnabled(control);
  const std::vector<PpdChoice> choices = ppd.Choices(main);
  if (KindOf(control) == ShownKind::kPopup) {
    view.kind = "pop-up";
    MenuRef menu = GetControlPopupMenuHandle(control);
    const UInt16 items = CountMenuItems(menu);
    // Menu items count from 1 and PPD choices from 0, so item 1 takes its keyword from choices[0].
    // An item past the end of the PPD's choices is still listed, with an empty keyword.
    for (UInt16 item = 1; item <= items; ++item) {
      ChoiceView choice;
      choice.name = MenuItemText(menu, item);
      if (item <= choices.size()) choice.keyword = choices[item - 1U].keyword;
      choice.enabled = IsMenuItemEnabled(menu, item);
      if (!choice.enabled) NoteBlocker(ppd, control, item, &choice);
      view.choices.push_back(choice);
    }
    // Item 0 asks about the control as a whole, not about one of its menu items.
    if (!view.enabled) view.blocker = BlockerOf(ppd, control, 0);
    // Value 0 (or one past the items) is a pop-up showing no item: nothing is chosen, as the
    // summary and the job options have it.
    const SInt16 value = GetControlValue(control);
    // With five items, a value of 3 gives index 2, while 0 or 6 gives kNoChoice.
    view.current = value > 0 && static_cast<std::size_t>(value) <= view.choices.size()
                       ? static_cast<std::size_t>(value - 1)
                       : kNoChoice;
  } else {
    view.kind = "check box";
    // A check box shows at most two choices, and both share its enabled state because it has no
    // separate items. The limit also covers a PPD option that has fewer than two.
    for (std::size_t k = 0; k < std::min<std::size_t>(choices.size(), 2); ++k) {
      ChoiceView choice{choices[k].keyword, choices[k].displayName, view.enabled, {}, {}};
      if (!choice.enabled) NoteBlocker(ppd, control, 0, &choice);
      view.choices.push_back(choice);
    }
    // Off points at the first PPD choice and on at the second, so the PPD's order decides which
    // keyword is reported as current.
    view.current = GetControlValue(control) != 0 ? 1 : 0;
  }
  return view;
}

// The view of a radio group: its items, the user types for the Security pane's.
ControlView ViewRadio(ControlRef control) {
  ControlView view;
  view.kind = "radio group";
  view.label = WithoutColon(ControlText(control));
  view.enabled = IsControlEnabled(control);
  const ControlID id = IDOf(control);
  // Both parts of the ID have to match, since the number alone could belong to a control with
  // another signature.
  const bool userType = id.signature == kSecurityFieldSignature && id.id == kUserTypeRadioID;
  const std::vector<std::string> items = RadioItems(control);
  for (std::size_t k = 0; k < items.size(); ++k) {
    // Items count from 0 and user types from 1, so the first item is named by UserTypeName(1).
    // Groups other than the user type one get empty keywords.
    view.choices.push_back({userType ? UserTypeName(static_cast<SInt16>(k + 1)) : std::string(),
                            items[k],
                            true,
                            {},
                            {}});
  }
  if (userType) view.keyword = "orvane.printers.T4410.userType";
  const SInt16 value = GetControlValue(control);
  // With nothing selected the index is one past the last item, which fails the formatters' range
  // test and so is not used to read a choice.
  view.current = value > 0 ? static_cast<std::size_t>(value - 1) : items.size();
  return view;
}

// The view of an edit field; label is the text of the label before it.
ControlView ViewField(ControlRef control, const std::string& label) {
  ControlView view;
  view.kind = "edit field";
  view.label = WithoutColon(label);
  view.enabled = IsControlEnabled(control);
  const ControlID id = IDOf(control);
  // The field name stays empty for an edit field without the security signature.
  if (id.signature == kSecurityFieldSignature) view.field = SecurityFieldName(id.id);
  view.password = IsPasswordField(control);
  view.text = ControlText(control);
  return view;
}

// Keeps a view together with its bounds until the whole tree has been walked, because the order
// can be settled only when the controls of all groups are in one list.
struct Placed {
  Rect bounds;
  ControlView view;
};

// Reads the shown pop-ups, check boxes, radio groups and edit fields of container and of the
// groups inside it.
void ViewControls(const PpdLookup& ppd, ControlRef container, std::vector<Placed>* placed) {
  const std::vector<ControlRef> children = SubControls(container);
  for (std::size_t i = 0; i < children.size(); ++i) {
    ControlRef control = children[i];
    const ShownKind kind = KindOf(control);
    // This test comes before the descent into groups, so a hidden group hides everything inside it
    // from the view.
    if (!IsShown(control)) continue;
    Rect bounds{};
    GetControlBounds(control, &bounds);
    if (kind == ShownKind::kGroup) {
      // The same list is passed down, so grouped controls are later sorted among those outside the
      // group.
      ViewControls(ppd, control, placed);
    } else if (kind == ShownKind::kPopup || kind == ShownKind::kCheckBox) {
      std::string label = ControlText(control);
      if (kind == ShownKind::kPopup) {
        // A pop-up's label is embedded right after it; without one its own title names it.
        if (i + 1 < children.size() && KindOf(children[i + 1]) == ShownKind::kLabel) {
          label = ControlText(children[i + 1]);
        }
      }
      placed->push_back({bounds, ViewControl(ppd, control, label)});
    } else if (kind == ShownKind::kRadioGroup) {
      placed->push_back({bounds, ViewRadio(control)});
    } else if (kind == ShownKind::kEditField) {
      // An edit field's label comes right before it.
      std::string label;
      // Only the direct neighbour counts as a label, so the order in which controls are embedded
      // matters. With no label there the view's label stays empty.
      if (i > 0 && KindOf(children[i - 1]) == ShownKind::kLabel)
        label = ControlText(children[i - 1]);
      placed->push_back({bounds, ViewField(control, label)});
    } else {
      continue;
    }
    // A group adds no entry of its own. Without this test its bounds would overwrite those of the
    // last control read, and back() would be called on an empty list if nothing had been read yet.
    if (kind != ShownKind::kGroup) placed->back().view.bounds = bounds;
  }
}

}  // namespace

PaneView ViewPane(PrintDialog* dialog, DialogPane* pane) {
  PaneView view;
  view.title = pane->title;
  view.kind = pane->kind;
  view.status = pane->initStatus;
  // A pane that has not been prologued gives just its title, kind and status, with no controls and
  // no summary.
  if (!pane->prologued) return view;
  // A pane whose initialisation failed is still read below, but the dialog is not switched to it.
  if (pane->initStatus == 0) dialog->SwitchTo(pane);

  // Each pop-up is embedded right before its label; a check box is its own label.
  std::vector<Placed> placed;
  ViewControls(dialog->ppd(), pane->userPane, &placed);
  // Layout order: top to bottom, then left to right.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    // Controls at top 40 left 200, top 40 left 20 and top 10 left 300 come out as the third, the
    // second, the first. The stable sort keeps walk order when both numbers are equal.
    return a.bounds.top != b.bounds.top ? a.bounds.top < b.bounds.top
                                        : a.bounds.left < b.bounds.left;
  });
  for (Placed& p : placed) view.controls.push_back(std::move(p.view));
  view.summary = dialog->Summary(pane);
  return view;
}

std::string FormatPanesText(const std::vector<PaneView>& panes,
                            const std::vector<std::string>& alerts) {
  std::string out;
  for (const PaneView& pane : panes) {
    out += "== " + pane.title + " (" + pane.kind + ")";
    if (pane.status != 0) out += " status " + std::to_string(pane.status);
    out += " ==\n";
    for (const ControlView& control : pane.controls) {
      // Edit fields have no choices, so they take one line and skip the part below.
      if (control.kind == "edit field") {
        out += control.label + ": edit field " + control.field + ", " +
               (control.enabled ? "enabled" : "disabled") + (control.password ? ", password" : "") +
               ", \"" + control.text + "\"\n";
        continue;
      }
      out +=
          control.label + ": " + control.kind + ", " + (control.enabled ? "enabled" : "disabled");
      // The range test has to come first, as current may be kNoChoice or one past the end.
      if (control.current < control.choices.size()) {
        const ChoiceView& current = control.choices[control.current];
        out += ", " + control.keyword + "=" + current.keyword + " \"" + current.name + "\"";
      } else if (control.current == kNoChoice) {
        out += ", no choice";
      }
      out += "\n";
      for (std::size_t k = 0; k < control.choices.size(); ++k) {
        const ChoiceView& choice = control.choices[k];
        out += std::string(k == control.current ? "    * " : "      ") + choice.keyword + " \"" +
               choice.name + "\"" + (choice.enabled ? "" : " (disabled)") + "\n";
        // Why a choice is greyed out, on a line of its own under it.
        if (!choice.enabled) out += "        why: " + choice.reason + "\n";
      }
    }
    out += "Summary:\n";
    for (const auto& [title, value] : pane.summary) out += "  " + title + ": " + value + "\n";
    out += "\n";
  }
  if (!alerts.empty()) {
    out += "Alerts:\n";
    for (const std::string& alert : alerts) out += "  " + alert + "\n";
  }
  return out;
}

std::string FormatPanesJson(const std::vector<PaneView>& panes,
                            const std::vector<std::string>& alerts,
                            const std::vector<ChoiceChange>& changed) {
  using Json = nlohmann::ordered_json;
  // Starting from an explicit array makes an empty list print as [] and not as null; the lists
  // below do the same.
  Json paneList = Json::array();
  for (const PaneView& pane : panes) {
    Json controls = Json::array();
    for (const ControlView& control : pane.controls) {
      Json entry;
      entry["label"] = control.label;
      entry["kind"] = control.kind;
      if (control.kind == "edit field") {
        entry["field"] = control.field;
        entry["enabled"] = control.enabled;
        entry["password"] = control.password;
        entry["text"] = control.text;
        controls.push_back(std::move(entry));
        continue;
      }
      entry["keyword"] = control.keyword;
      entry["enabled"] = control.enabled;
      // ViewControl sets this for a disabled pop-up; a check box carries its blocker on its
      // choices instead.
      if (control.blocker) AddDisabledMembers(control.blocker, &entry);
      if (control.current < control.choices.size()) {
        const ChoiceView& current = control.choices[control.current];
        entry["current"] = {{"keyword", current.keyword}, {"name", current.name}};
      } else if (control.current == kNoChoice) {
        // A null current says that the pop-up shows no item. For other indexes out of range the
        // member is left out.
        entry["current"] = nullptr;
      }
      Json choices = Json::array();
      for (const ChoiceView& choice : control.choices) {
        Json item = {
            {"keyword", choice.keyword}, {"name", choice.name}, {"enabled", choice.enabled}};
        // Called even without a blocker, unlike for the control above, so a disabled choice goes
        // through it in each case.
        if (!choice.enabled) AddDisabledMembers(choice.blocker, &item);
        choices.push_back(std::move(item));
      }
      entry["choices"] = std::move(choices);
      controls.push_back(std::move(entry));
    }
    Json summary = Json::array();
    for (const auto& [title, value] : pane.summary) {
      summary.push_back({{"title", title}, {"value", value}});
    }
    Json entry;
    entry["title"] = pane.title;
    entry["kind"] = pane.kind;
    entry["status"] = pane.status;
    entry["controls"] = std::move(controls);
    entry["summary"] = std::move(summary);
    paneList.push_back(std::move(entry));
  }
  Json document;
  document["panes"] = std::move(paneList);
  document["alerts"] = alerts;
  document["changed"] = ChangesJson(changed);
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace vq::host
