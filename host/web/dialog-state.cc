// Reading the dialog's panes into the JSON the page draws from.
#include "host/web/dialog-state.h"

#include "host/blocker-json.h"
#include "host/control-walk.h"
#include "host/security-fields.h"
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

Json Bounds(ControlRef control, const Rect& origin) {
  Rect r{};
  GetControlBounds(control, &r);
  return Json::array(
      {r.top - origin.top, r.left - origin.left, r.bottom - origin.top, r.right - origin.left});
}

// A pop-up or check box bound to a PPD option.
void DescribeChoice(const PpdLookup& ppd, ControlRef control, Json* out) {
  const auto main = static_cast<SInt16>(GetControlReference(control) & 0xFFFF);
  const std::vector<PpdChoice> choices = ppd.Choices(main);
  (*out)["keyword"] = ppd.MainKeyword(main);
  (*out)["value"] = GetControlValue(control);
  if (KindOf(control) == ShownKind::kPopup) {
    Json items = Json::array();
    MenuRef menu = GetControlPopupMenuHandle(control);
    const UInt16 count = CountMenuItems(menu);
    for (UInt16 item = 1; item <= count; ++item) {
      Json entry = {{"text", MenuItemText(menu, item)},
                    {"value", item <= choices.size() ? choices[item - 1U].keyword : ""},
                    {"enabled", IsMenuItemEnabled(menu, item) != 0}};
      if (!IsMenuItemEnabled(menu, item)) AddDisabledMembers(BlockerOf(ppd, control, item), &entry);
      items.push_back(std::move(entry));
    }
    (*out)["items"] = std::move(items);
    // Greyed out as a whole: the reason the pane noted, if any (the page otherwise lists why
    // its choices are unavailable).
    if (!IsControlEnabled(control)) {
      if (const auto blocker = BlockerOf(ppd, control, 0)) AddDisabledMembers(blocker, out);
    }
  } else {
    (*out)["off"] = choices.size() > 0 ? choices[0].keyword : "";
    (*out)["on"] = choices.size() > 1 ? choices[1].keyword : "";
    if (!IsControlEnabled(control)) AddDisabledMembers(BlockerOf(ppd, control, 0), out);
  }
}

// Describes the shown controls inside container; each names its enclosing group by the group's
// page id (or, for a group without one, its bounds), null at the pane's level.
void DescribeControls(PrintDialog* dialog, ControlRef container, const Json& parent,
                      const Rect& origin, Json* controls) {
  for (ControlRef control : SubControls(container)) {
    if (!IsShown(control)) continue;
    Json entry;
    entry["id"] = PageID(control);
    entry["bounds"] = Bounds(control, origin);
    entry["parent"] = parent;
    entry["enabled"] = IsControlEnabled(control) != 0;
    entry["title"] = ControlText(control);
    switch (KindOf(control)) {
      case ShownKind::kPopup:
        entry["kind"] = "popup";
        DescribeChoice(dialog->ppd(), control, &entry);
        break;
      case ShownKind::kCheckBox:
        entry["kind"] = "checkbox";
        DescribeChoice(dialog->ppd(), control, &entry);
        break;
      case ShownKind::kLabel:
        entry["kind"] = "label";
        break;
      case ShownKind::kGroup:
        entry["kind"] = "group";
        break;
      case ShownKind::kRadioGroup: {
        entry["kind"] = "radio";
        entry["value"] = GetControlValue(control);
        Json items = Json::array();
        for (const vq::toolkit::ItemState& item : vq::toolkit::ControlItems(control)) {
          items.push_back({{"text", item.text}, {"enabled", item.enabled}});
        }
        entry["items"] = std::move(items);
        break;
      }
      case ShownKind::kEditField: {
        entry["kind"] = "field";
        const ControlID id = IDOf(control);
        entry["field"] =
            id.signature == kSecurityFieldSignature ? SecurityFieldName(id.id) : PageID(control);
        entry["password"] = IsPasswordField(control);
        break;  // the title is the shown text: masked for a password field
      }
      default:
        continue;
    }
    const bool group = KindOf(control) == ShownKind::kGroup;
    const Json self = entry["id"] != "" ? entry["id"] : entry["bounds"];
    controls->push_back(std::move(entry));
    if (group) DescribeControls(dialog, control, self, origin, controls);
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
      DescribeControls(dialog, pane->userPane, Json(nullptr), origin, &controls);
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
