// Reading a pane's shown controls once, for every view of the dialog.
#include "host/dialog/control-description.h"

#include <algorithm>

#include "pane-framework/control-reference.h"
#include "platform/toolkit/toolkit.h"

namespace vq::host {
namespace {

// The items of a pop-up or check box bound to a PPD option, and its blocker.
void DescribeOption(const PpdLookup& ppd, ControlDescription* out) {
  ControlRef control = out->control;
  const SInt16 main = vq::pane::ControlMainIndex(control);
  const std::vector<PpdChoice> choices = ppd.Choices(main);
  out->keyword = ppd.MainKeyword(main);
  // Item 0 asks for the cause of the control as a whole; the menu items below ask with their own
  // numbers from 1.
  if (!out->enabled) out->blocker = BlockerOf(ppd, control, 0);
  if (out->kind == ShownKind::kPopup) {
    MenuRef menu = GetControlPopupMenuHandle(control);
    const UInt16 count = CountMenuItems(menu);
    for (UInt16 item = 1; item <= count; ++item) {
      ItemDescription entry;
      entry.text = MenuItemText(menu, item);
      // Menu items count from 1 and choices from 0, so item 3 takes choices[2]. Items beyond the
      // last choice keep an empty keyword.
      if (item <= choices.size()) entry.keyword = choices[item - 1U].keyword;
      entry.enabled = IsMenuItemEnabled(menu, item);
      if (!entry.enabled) entry.blocker = BlockerOf(ppd, control, item);
      out->items.push_back(std::move(entry));
    }
    return;
  }
  // A check box's two states are the option's first two choices.
  for (std::size_t k = 0; k < std::min<std::size_t>(choices.size(), 2); ++k) {
    // The two states have no enabled flag of their own, so both copy the control's flag and cause.
    out->items.push_back({choices[k].displayName, choices[k].keyword, out->enabled, out->blocker});
  }
}

// Walks depth first and appends to one flat list; parent is the index in that list of the
// enclosing group, -1 at the top.
void Describe(const PpdLookup& ppd, ControlRef container, int parent,
              std::vector<ControlDescription>* out) {
  // The whole list is kept because pop-ups and edit fields look at the child after or before them
  // for their label. A shown label still gets an entry of its own as well.
  const std::vector<ControlRef> children = SubControls(container);
  for (std::size_t i = 0; i < children.size(); ++i) {
    ControlRef control = children[i];
    const ShownKind kind = KindOf(control);
    // Skipping a hidden group also skips everything embedded in it, as the descent happens only at
    // the end of the loop body.
    if (kind == ShownKind::kOther || !IsShown(control)) continue;
    ControlDescription entry;
    entry.control = control;
    entry.kind = kind;
    entry.id = IDOf(control);
    GetControlBounds(control, &entry.bounds);
    entry.parent = parent;
    entry.enabled = IsControlEnabled(control);
    entry.text = ControlText(control);
    entry.value = GetControlValue(control);
    switch (kind) {
      case ShownKind::kPopup:
        // A pop-up's label is embedded right after it.
        if (i + 1 < children.size() && KindOf(children[i + 1]) == ShownKind::kLabel) {
          entry.label = ControlText(children[i + 1]);
        }
        DescribeOption(ppd, &entry);
        break;
      case ShownKind::kCheckBox:
        DescribeOption(ppd, &entry);
        break;
      case ShownKind::kRadioGroup:
        for (const vq::toolkit::ItemState& item : vq::toolkit::ControlItems(control)) {
          // Radio items stand for no PPD choice, hence the empty keyword and no cause.
          entry.items.push_back({item.text, std::string(), item.enabled, std::nullopt});
        }
        break;
      case ShownKind::kEditField:
        // An edit field's label comes right before it.
        if (i > 0 && KindOf(children[i - 1]) == ShownKind::kLabel) {
          entry.label = ControlText(children[i - 1]);
        }
        entry.password = IsPasswordField(control);
        break;
      default:
        break;
    }
    // The group has to be appended before the descent: that puts it ahead of its contents and
    // makes size() - 1 its index. An index also stays valid when the list grows and moves its
    // entries, which a pointer would not.
    out->push_back(std::move(entry));
    if (kind == ShownKind::kGroup) {
      Describe(ppd, control, static_cast<int>(out->size() - 1), out);
    }
  }
}

}  // namespace

std::vector<ControlDescription> DescribeShownControls(const PpdLookup& ppd, ControlRef container) {
  std::vector<ControlDescription> out;
  Describe(ppd, container, -1, &out);
  return out;
}

}  // namespace vq::host
