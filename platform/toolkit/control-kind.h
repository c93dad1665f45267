// The kinds of control the toolkit knows, and their names in window descriptions and in
// the window descriptions the user's side prints.
#pragma once

#include <optional>
#include <string_view>

enum class VQControlKind {
  kRoot,         // a window's root control (not written in window descriptions)
  kUserPane,     // an empty container the dialog hands to a pane
  kGroup,        // a titled box enclosing other controls
  kStaticText,   // a label
  kPopupButton,  // a pop-up button with its menu; value = chosen item from 1, 0 = none
  kCheckBox,     // value 0 (off) or 1 (on)
  kRadioGroup,   // a set of radio items; value = chosen item from 1, 0 = none
  kEditText,     // a single text field, optionally a password field
  kPushButton    // a push button; a window's default button is one of these
};

// The kind's name ("popup-button", "check-box", ...).
std::string_view VQControlKindName(VQControlKind kind);
// The kind of a name; nothing for an unknown name (and for "root", which no description may
// use).
std::optional<VQControlKind> VQControlKindFromName(std::string_view name);
// True for kinds that can enclose other controls.
bool VQControlKindEmbeds(VQControlKind kind);
// True for kinds whose value chooses one of their items (pop-up buttons, radio groups).
bool VQControlKindChooses(VQControlKind kind);
