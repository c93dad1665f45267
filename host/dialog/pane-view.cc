// Reading a pane's controls into views, and writing the views as text or JSON.
#include "host/dialog/pane-view.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "host/core/security-fields.h"
#include "host/dialog/blocker-json.h"
#include "host/dialog/control-description.h"
#include "platform/toolkit/toolkit.h"

namespace vq::host {
namespace {

std::string WithoutColon(std::string text) {
  // One colon at most goes: "Paper:" becomes "Paper", and "Paper::" would keep one.
  if (!text.empty() && text.back() == ':') text.pop_back();
  return text;
}

// A choice as the views show it; a disabled one says why (the noted cause, else kUnnotedReason).
ChoiceView ViewChoice(const ItemDescription& item) {
  ChoiceView choice{item.keyword, item.text, item.enabled, {}, {}};
  if (!choice.enabled) {
    choice.blocker = item.blocker;
    // A disabled choice therefore never has an empty cause by oversight: without a noted blocker
    // the fixed text stands in, and blocker stays empty for the JSON writer.
    choice.reason = item.blocker ? item.blocker->reason : kUnnotedReason;
  }
  return choice;
}

// The view of one pop-up or check box; a pop-up without a label of its own is named by its
// title, or else by its option's keyword.
ControlView ViewOption(const ControlDescription& control) {
  ControlView view;
  view.keyword = control.keyword;
  const std::string& label =
      control.kind == ShownKind::kPopup && control.label ? *control.label : control.text;
  // The keyword is the last resort, so a control with neither a label nor a text can still be told
  // apart in the output.
  view.label = WithoutColon(label.empty() ? view.keyword : label);
  view.enabled = control.enabled;
  // One view is made per item and in the same order, so a position in choices is also a position
  // in the control's items.
  for (const ItemDescription& item : control.items) view.choices.push_back(ViewChoice(item));
  // A pop-up counts its items from 1 and the view from 0: with five items, value 3 gives current
  // 2, while values 0 and 6 both give kNoChoice.
  if (control.kind == ShownKind::kPopup) {
    view.kind = "pop-up";
    view.blocker = control.blocker;
    // Value 0 (or one past the items) is a pop-up showing no item: nothing is chosen, as the
    // summary and the job options have it.
    view.current =
        control.value > 0 && static_cast<std::size_t>(control.value) <= view.choices.size()
            ? static_cast<std::size_t>(control.value - 1)
            : kNoChoice;
  } else {
    view.kind = "check box";
    // The box's value is used directly as a position: 0 is the first choice and any other value
    // the second. PrintDialog::Choose relies on the same order when it ticks a box.
    view.current = control.value != 0 ? 1 : 0;
  }
  return view;
}

// The view of a radio group: its items, the user types for the Security pane's.
ControlView ViewRadio(const ControlDescription& control) {
  ControlView view;
  view.kind = "radio group";
  view.label = WithoutColon(control.text);
  view.enabled = control.enabled;
  // Both parts of the control's ID must match, since another pane's group could carry the same
  // number under a different signature.
  const bool userType =
      control.id.signature == kSecurityFieldSignature && control.id.id == kUserTypeRadioID;
  // User types are numbered from 1 like the radio values, hence k + 1. Groups other than the user
  // types get empty choice keywords, and every item is shown as enabled.
  for (std::size_t k = 0; k < control.items.size(); ++k) {
    view.choices.push_back({userType ? UserTypeName(static_cast<SInt16>(k + 1)) : std::string(),
                            control.items[k].text,
                            true,
                            {},
                            {}});
  }
  if (userType) view.keyword = vq::security::kOptionUserType;
  // With no button on, current becomes the number of choices, for example 3 of 3. That is past the
  // list but is not kNoChoice, so the writers below print neither a current choice nor "no
  // choice".
  view.current =
      control.value > 0 ? static_cast<std::size_t>(control.value - 1) : control.items.size();
  return view;
}

// The view of an edit field.
ControlView ViewField(const ControlDescription& control) {
  ControlView view;
  view.kind = "edit field";
  view.label = WithoutColon(control.label.value_or(std::string()));
  view.enabled = control.enabled;
  // A number is turned into a field name only under the Security signature; edit fields of other
  // panes keep an empty name.
  if (control.id.signature == kSecurityFieldSignature) {
    view.field = SecurityFieldName(control.id.id);
  }
  view.password = control.password;
  view.text = control.text;
  return view;
}

}  // namespace

// Reading a pane is not free of effects: it switches the dialog to it, which closes and saves the
// pane shown before and leaves this one open.
PaneView ViewPane(PrintDialog* dialog, DialogPane* pane) {
  PaneView view;
  view.title = pane->title;
  view.kind = pane->kind;
  view.status = pane->initStatus;
  // A pane whose Prologue failed was never initialised and has no controls to read, so its view
  // ends with the status.
  if (!pane->prologued) return view;
  // A pane whose Initialize failed is never opened, but whatever controls it shows and its summary
  // are still read below.
  if (pane->initStatus == 0) dialog->SwitchTo(pane);

  for (const ControlDescription& control : DescribeShownControls(dialog->ppd(), pane->userPane)) {
    switch (control.kind) {
      case ShownKind::kPopup:
      case ShownKind::kCheckBox:
        view.controls.push_back(ViewOption(control));
        break;
      case ShownKind::kRadioGroup:
        view.controls.push_back(ViewRadio(control));
        break;
      case ShownKind::kEditField:
        view.controls.push_back(ViewField(control));
        break;
      default:
        // This continue belongs to the for loop and so skips the bounds line after the switch.
        // Without it, a control that added no view would overwrite the bounds of the previous one,
        // or call back() on an empty list.
        continue;
    }
    view.controls.back().bounds = control.bounds;
  }
  // Layout order: top to bottom, then left to right.
  std::stable_sort(view.controls.begin(), view.controls.end(),
                   [](const ControlView& a, const ControlView& b) {
                     // Controls with the same top and left compare as equal, and the stable sort
                     // leaves them in the order in which they were described.
                     return a.bounds.top != b.bounds.top ? a.bounds.top < b.bounds.top
                                                         : a.bounds.left < b.bounds.left;
                   });
  view.summary = dialog->Summary(pane);
  return view;
}

std::string FormatPanesText(const std::vector<PaneView>& panes,
                            const std::vector<std::string>& alerts) {
  std::string out;
  for (const PaneView& pane : panes) {
    out += "== " + pane.title + " (" + pane.kind + ")";
    // The status appears only when it is not 0, so a heading without one means the pane was
    // initialised.
    if (pane.status != 0) out += " status " + std::to_string(pane.status);
    out += " ==\n";
    for (const ControlView& control : pane.controls) {
      if (control.kind == "edit field") {
        out += control.label + ": edit field " + control.field + ", " +
               (control.enabled ? "enabled" : "disabled") + (control.password ? ", password" : "") +
               ", \"" + control.text + "\"\n";
        // An edit field has no choices, so its one line is complete and the choice list below is
        // skipped.
        continue;
      }
      out +=
          control.label + ": " + control.kind + ", " + (control.enabled ? "enabled" : "disabled");
      // There are three cases: a valid position prints the choice, kNoChoice prints "no choice",
      // and a radio group with no button on matches neither and adds nothing.
      if (control.current < control.choices.size()) {
        const ChoiceView& current = control.choices[control.current];
        out += ", " + control.keyword + "=" + current.keyword + " \"" + current.name + "\"";
      } else if (control.current == kNoChoice) {
        out += ", no choice";
      }
      out += "\n";
      for (std::size_t k = 0; k < control.choices.size(); ++k) {
        const ChoiceView& choice = control.choices[k];
        // Both prefixes are six characters wide, so the keywords line up whether or not a choice
        // carries the mark.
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
  // The ordered JSON type keeps members in the order of assignment, so the order of the statements
  // below is the order in the output.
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
        // Edit fields leave early and so have no "keyword", "current" or "choices" member; a
        // reader must look at "kind" first.
        continue;
      }
      entry["keyword"] = control.keyword;
      entry["enabled"] = control.enabled;
      // The cause for the whole pop-up is added only when the pane noted one. A greyed-out pop-up
      // without a note shows just "enabled": false.
      if (control.blocker) AddDisabledMembers(control.blocker, &entry);
      if (control.current < control.choices.size()) {
        const ChoiceView& current = control.choices[control.current];
        entry["current"] = {{"keyword", current.keyword}, {"name", current.name}};
      } else if (control.current == kNoChoice) {
        // An explicit null marks a pop-up with nothing chosen. A radio group with no button on
        // gets no "current" member at all.
        entry["current"] = nullptr;
      }
      Json choices = Json::array();
      for (const ChoiceView& choice : control.choices) {
        Json item = {
            {"keyword", choice.keyword}, {"name", choice.name}, {"enabled", choice.enabled}};
        // The optional blocker is handed over even when empty, so a disabled choice without a
        // noted cause goes the same way as one with it.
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
  // The replace handler puts a replacement character where a string is not valid UTF-8; the
  // default handler would throw and lose the document. The false leaves non-ASCII characters
  // unescaped, and 2 is the indent.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace vq::host
