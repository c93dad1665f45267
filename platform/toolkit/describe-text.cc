// A window described as text: one line per control, indented by embedding, menu items below
// their control.
#include <string>

#include "platform/toolkit/describe-internal.h"
#include "platform/toolkit/describe.h"

namespace vq::toolkit {

namespace {

// Text in double quotes, with quotes, backslashes and line breaks escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // The text a"b comes out as "a\"b", and a line feed becomes a backslash and an n, so it cannot
    // split a control's line in two.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string BoundsText(const Rect& r) {
  return "[" + std::to_string(r.top) + " " + std::to_string(r.left) + " " +
         std::to_string(r.bottom) + " " + std::to_string(r.right) + "]";
}

// "enabled", "disabled", or "disabled by an enclosing control" (own flag on).
std::string EnabledText(const VQControl& control) {
  // The effective state is tested first, so the own flag only picks the reason: a control whose
  // own flag is off reads "disabled" even when an enclosing control is off too.
  if (VQIsEffectivelyEnabled(&control)) return "enabled";
  return control.enabled ? "disabled by an enclosing control" : "disabled";
}

std::string VisibleText(const VQControl& control) {
  if (VQIsEffectivelyVisible(&control)) return "visible";
  return control.visible ? "hidden by an enclosing control" : "hidden";
}

void Describe(const VQControl& control, int depth, std::string* out) {
  std::string indent(static_cast<size_t>(depth) * 2, ' ');
  std::string line = indent + std::string(VQControlKindName(control.kind));
  // The ID is left out only when both parts are zero; signature 0 with ID 5 is still written.
  if (control.id.signature != 0 || control.id.id != 0) {
    line += " '" + VQSignatureText(control.id.signature) + "' " + std::to_string(control.id.id);
  }
  const std::string shown = VQShownTitle(control);
  if (!shown.empty()) line += " " + Quoted(shown);
  if (control.password) line += " password";
  line += " value " + std::to_string(control.value) + " (" + std::to_string(control.minimum) +
          ".." + std::to_string(control.maximum) + ")";
  line +=
      ", " + EnabledText(control) + ", " + VisibleText(control) + ", " + BoundsText(control.bounds);
  if (control.reference != 0) line += ", reference " + std::to_string(control.reference);
  // The menu's flag is reported apart from its items: an item's line shows just the item's own
  // flag and can read "enabled" under a disabled menu.
  if (control.menu && !control.menu->enabled) line += ", menu disabled";
  *out += line + "\n";
  if (control.menu) {
    // Items are written with numbers from 1, as the disable-cause calls take them, so items[0]
    // appears as 1.
    for (size_t i = 0; i < control.menu->items.size(); ++i) {
      const VQMenuItem& item = control.menu->items[i];
      *out += indent + "  - " + std::to_string(i + 1) + " " + Quoted(item.text) + " " +
              (item.enabled ? "enabled" : "disabled") + "\n";
    }
  }
  // Children come after their parent's line and menu items, one level (two spaces) deeper.
  for (const auto& child : control.children) Describe(*child, depth + 1, out);
}

}  // namespace

std::string DescribeWindow(WindowRef window) {
  if (!VQIsLive(window)) return "";
  std::string out = "window " + Quoted(window->title) + " " + BoundsText(window->bounds);
  if (window->defaultButton) {
    out += ", default button '" + VQSignatureText(window->defaultButton->id.signature) + "' " +
           std::to_string(window->defaultButton->id.id);
  }
  out += "\n";
  // The root control gets no line of its own; its children start at depth 1, two spaces in from
  // the window's line.
  for (const auto& child : window->root->children) Describe(*child, 1, &out);
  return out;
}

}  // namespace vq::toolkit
