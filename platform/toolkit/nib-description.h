// The in-memory form of a window-description file: windows, their controls (nested as they are
// embedded) and the menu items of pop-up buttons and radio groups.
#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/control-kind.h"
#include "platform/toolkit/toolkit-types.h"

struct VQNibItem {
  std::string text;
  bool enabled = true;
};

struct VQNibControl {
  VQControlKind kind = VQControlKind::kUserPane;
  ControlID id{0, 0};
  Rect bounds{0, 0, 0, 0};
  std::string title;
  SInt16 value = 0;  // resolved: the written value or the kind's default
  SInt16 minimum = 0;
  SInt16 maximum = 0;
  bool enabled = true;
  bool visible = true;
  bool password = false;
  bool isDefault = false;
  std::vector<VQNibItem> items;
  std::vector<VQNibControl> children;
  int line = 0;  // where the control is written, for messages
};

struct VQNibWindow {
  std::string name;
  std::string title;
  Rect bounds{0, 0, 0, 0};
  std::vector<VQNibControl> controls;
};

struct VQNibDescription {
  std::vector<VQNibWindow> windows;
};

// Parses and checks a window description. On failure returns nibMalformedErr or
// nibUnknownControlKindErr and writes a message naming the line to *error.
OSStatus VQParseNib(const std::string& xml, VQNibDescription* out, std::string* error);

// Records the message of a failed nib load, for vq::toolkit::LastNibError.
void VQSetNibError(const std::string& message);
