// Reading the dialog's panes into the JSON the page draws from.
#include "host/web/dialog-state.h"

#include "host/core/security-fields.h"
#include "host/dialog/blocker-json.h"
#include "host/dialog/control-description.h"
#include "platform/toolkit/toolkit.h"

namespace vq::host::web {
namespace {

std::string SignatureText(OSType signature) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<char>((signature >> shift) & 0xFF);
    text += (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? c : '_';
  }
  return text;
}

Json Bounds(const Rect& r, const Rect& origin) {
  return Json::array(
      {r.top - origin.top, r.left - origin.left, r.bottom - origin.top, r.right - origin.left});
}

// A pop-up's or check box's PPD option.
void DescribeOption(const ControlDescription& control, Json* out) {
  (*out)["keyword"] = control.keyword;
  (*out)["value"] = control.value;
  if (control.kind == ShownKind::kPopup) {
    Json items = Json::array();
    for (const ItemDescription& item : control.items) {
      Json entry = {{"text", item.text}, {"value", item.keyword}, {"enabled", item.enabled}};
      if (!item.enabled) AddDisabledMembers(item.blocker, &entry);
      items.push_back(std::move(entry));
    }
    (*out)["items"] = std::move(items);
    // Greyed out as a whole: the reason the pane noted, if any (the page otherwise lists why
    // its choices are unavailable).
    if (control.blocker) AddDisabledMembers(control.blocker, out);
  } else {
    (*out)["off"] = control.items.size() > 0 ? control.items[0].keyword : "";
    (*out)["on"] = control.items.size() > 1 ? control.items[1].keyword : "";
    if (!control.enabled) AddDisabledMembers(control.blocker, out);
  }
}

// Describes the shown controls inside the pane; each names its enclosing group by the group's
// page id (or, for a group without one, its bounds), null at the pane's level.
void DescribeControls(PrintDialog* dialog, ControlRef pane, const Rect& origin, Json* controls) {
  const std::vector<ControlDescription> described = DescribeShownControls(dialog->ppd(), pane);
  std::vector<Json> selves;  // each control's name as a parent
  for (const ControlDescription& control : described) {
    Json entry;
    entry["id"] = PageID(control.control);
    entry["bounds"] = Bounds(control.bounds, origin);
    entry["parent"] =
        control.parent < 0 ? Json(nullptr) : selves[static_cast<std::size_t>(control.parent)];
    entry["enabled"] = control.enabled;
    entry["title"] = control.text;
    switch (control.kind) {
      case ShownKind::kPopup:
        entry["kind"] = "popup";
        DescribeOption(control, &entry);
        break;
      case ShownKind::kCheckBox:
        entry["kind"] = "checkbox";
        DescribeOption(control, &entry);
        break;
      case ShownKind::kLabel:
        entry["kind"] = "label";
        break;
      case ShownKind::kGroup:
        entry["kind"] = "group";
        break;
      case ShownKind::kRadioGroup: {
        entry["kind"] = "radio";
        entry["value"] = control.value;
        Json items = Json::array();
        for (const ItemDescription& item : control.items) {
          items.push_back({{"text", item.text}, {"enabled", item.enabled}});
        }
        entry["items"] = std::move(items);
        break;
      }
      case ShownKind::kEditField:
        entry["kind"] = "field";
        entry["field"] = control.id.signature == kSecurityFieldSignature
                             ? SecurityFieldName(control.id.id)
                             : PageID(control.control);
        entry["password"] = control.password;
        break;  // the title is the shown text: masked for a password field
      default:
        break;
    }
    selves.push_back(entry["id"] != "" ? entry["id"] : entry["bounds"]);
    controls->push_back(std::move(entry));
  }
}

}  // namespace

std::string PageID(ControlRef control) {
  const ControlID id = IDOf(control);
  if (id.signature == 0 && id.id == 0) return std::string();
  return SignatureText(id.signature) + "-" + std::to_string(id.id);
}

Json DialogState(PrintDialog* dialog) {
  Json panes = Json::array();
  for (const auto& pane : dialog->panes()) {
    Json entry;
    entry["title"] = pane->title;
    entry["kind"] = pane->kind;
    entry["status"] = pane->initStatus;
    Rect origin{};
    GetControlBounds(pane->userPane, &origin);
    entry["size"] = Json::array({origin.bottom - origin.top, origin.right - origin.left});
    Json controls = Json::array();
    if (pane->initStatus == 0) {
      // Controls are read whether the pane is shown or not: hidden only with their pane.
      const bool shown = IsShown(pane->userPane);
      if (!shown) SetControlVisibility(pane->userPane, true, false);
      DescribeControls(dialog, pane->userPane, origin, &controls);
      if (!shown) SetControlVisibility(pane->userPane, false, false);
    }
    entry["controls"] = std::move(controls);
    Json summary = Json::array();
    for (const auto& [title, value] : dialog->Summary(pane.get())) {
      summary.push_back({{"title", title}, {"value", value}});
    }
    entry["summary"] = std::move(summary);
    entry["shown"] = pane.get() == dialog->shown();
    panes.push_back(std::move(entry));
  }
  Json state;
  state["panes"] = std::move(panes);
  ControlRef focus = vq::toolkit::FocusedField(dialog->window());
  state["focus"] = nullptr;
  if (focus) {
    const ControlID id = IDOf(focus);
    state["focus"] =
        id.signature == kSecurityFieldSignature ? SecurityFieldName(id.id) : PageID(focus);
    ControlEditTextSelectionRec selection{0, 0};
    GetControlData(focus, 0, kControlEditTextSelectionTag, sizeof selection, &selection, nullptr);
    state["selection"] = Json::array({selection.selStart, selection.selEnd});
  }
  return state;
}

}  // namespace vq::host::web
