// The toolkit's own records behind WindowRef, ControlRef, MenuRef and the event targets, and
// the registry of live objects that lets every call reject a disposed or foreign handle.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/cf/cf-base.h"
#include "platform/toolkit/control-kind.h"
#include "platform/toolkit/disable-cause.h"
#include "platform/toolkit/toolkit-types.h"

// The set of live objects of one type; objects enter it when built and leave when destroyed.
template <typename T>
class VQLiveSet {
 public:
  void Add(const T* object) { live_.insert(object); }
  void Remove(const T* object) { live_.erase(object); }
  bool Contains(const T* object) const { return object && live_.count(object) != 0; }

 private:
  std::unordered_set<const T*> live_;
};

// The live-object sets of the process; never destroyed, so that objects left at exit can
// still leave them safely.
struct VQToolkitRegistry {
  VQLiveSet<VQWindow> windows;
  VQLiveSet<VQControl> controls;
  VQLiveSet<VQMenu> menus;
  VQLiveSet<VQEventTarget> targets;
};
VQToolkitRegistry& VQRegistry();

VQLiveSet<VQWindow>& VQLiveSetOf(const VQWindow*);
VQLiveSet<VQControl>& VQLiveSetOf(const VQControl*);
VQLiveSet<VQMenu>& VQLiveSetOf(const VQMenu*);
VQLiveSet<VQEventTarget>& VQLiveSetOf(const VQEventTarget*);

// A member that keeps its object in the object's live set for the object's lifetime; it also
// makes the object non-copyable.
template <typename T>
class VQLiveToken {
 public:
  explicit VQLiveToken(const T* object) : object_(object) { VQLiveSetOf(object_).Add(object_); }
  VQLiveToken(const VQLiveToken&) = delete;
  VQLiveToken& operator=(const VQLiveToken&) = delete;
  ~VQLiveToken() { VQLiveSetOf(object_).Remove(object_); }

 private:
  const T* object_;
};

// One installed handler with the event types it takes.
struct VQEventHandler {
  EventHandlerUPP proc = nullptr;
  std::vector<EventTypeSpec> types;
  void* userData = nullptr;
  // True when the handler takes events of this class and kind.
  bool Takes(UInt32 eventClass, UInt32 eventKind) const;
};

// Where events for one control are sent: its handlers in installation order (called newest
// first).
struct VQEventTarget {
  VQLiveToken<VQEventTarget> live{this};
  std::vector<std::unique_ptr<VQEventHandler>> handlers;
};

// One menu item.
struct VQMenuItem {
  std::string text;  // UTF-8
  bool enabled = true;
  std::optional<VQDisableCause> cause;  // while disabled: why, when the pane said
};

// A pop-up button's menu, or a radio group's items.
struct VQMenu {
  VQLiveToken<VQMenu> live{this};
  std::vector<VQMenuItem> items;
  bool enabled = true;  // the whole menu (item 0)
};

// An edit field's own state. The text is kept as UTF-16, since selections count UTF-16 units;
// a text that is replaced is wiped first, so that no password stays behind in freed memory.
struct VQEditText {
  VQEditText() = default;
  VQEditText(const VQEditText&) = delete;
  VQEditText& operator=(const VQEditText&) = delete;
  ~VQEditText();

  std::u16string text;
  SInt16 selStart = 0;  // UTF-16 positions; start == end is a caret
  SInt16 selEnd = 0;
  ControlKeyFilterUPP keyFilter = nullptr;
  ControlEditTextValidationUPP validation = nullptr;
  bool singleLine = false;
  ControlKeyScriptBehavior keyScript = kControlKeyScriptBehaviorAllowAnyScript;
};

// The most UTF-16 units an edit field holds: selections are signed 16-bit positions.
inline constexpr size_t kVQMaxEditTextUnits = 32767;

// One control and the controls embedded in it, which it owns.
struct VQControl {
  VQLiveToken<VQControl> live{this};
  VQControlKind kind = VQControlKind::kUserPane;
  ControlID id{0, 0};
  std::string title;  // UTF-8: a label's text, a button's or check box's title, a field's text
  SInt16 value = 0;
  SInt16 minimum = 0;
  SInt16 maximum = 0;
  bool enabled = true;                  // the control's own flag; see VQIsEffectivelyEnabled
  std::optional<VQDisableCause> cause;  // while disabled: why, when the pane said
  bool visible = true;                  // the control's own flag; see VQIsEffectivelyVisible
  bool password = false;
  Rect bounds{0, 0, 0, 0};  // window coordinates, kept when the control moves
  SInt32 reference = 0;
  VQWindow* owner = nullptr;
  VQControl* super = nullptr;
  std::vector<std::unique_ptr<VQControl>> children;
  std::unique_ptr<VQMenu> menu;      // pop-up buttons and radio groups
  std::unique_ptr<VQEditText> edit;  // edit fields
  VQEventTarget target;
};

// A window: its root control (which owns every other control) and its default button.
struct VQWindow {
  VQLiveToken<VQWindow> live{this};
  std::string title;  // UTF-8
  Rect bounds{0, 0, 0, 0};
  std::unique_ptr<VQControl> root;
  VQControl* defaultButton = nullptr;
  VQControl* focus = nullptr;  // the edit field that has the keyboard focus
  int defaultActions = 0;      // how often the default button's hit reached its default behaviour
};

// Live-handle checks.
inline bool VQIsLive(const VQWindow* window) {
  return VQRegistry().windows.Contains(window);
}
inline bool VQIsLive(const VQControl* control) {
  return VQRegistry().controls.Contains(control);
}
inline bool VQIsLive(const VQMenu* menu) {
  return VQRegistry().menus.Contains(menu);
}
inline bool VQIsLive(const VQEventTarget* target) {
  return VQRegistry().targets.Contains(target);
}

// A new window with an empty root control.
std::unique_ptr<VQWindow> VQNewWindow(const std::string& title, const Rect& bounds);
// A new control of the kind with that kind's value range, not yet in any window.
std::unique_ptr<VQControl> VQNewControl(VQControlKind kind);
// Appends the control to container's children, setting its owner throughout its subtree.
VQControl* VQAdoptControl(VQControl* container, std::unique_ptr<VQControl> control);

// True when the control and every control that encloses it are enabled.
bool VQIsEffectivelyEnabled(const VQControl* control);
// True when the control and every control that encloses it are visible.
bool VQIsEffectivelyVisible(const VQControl* control);
// Stores a value the way SetControlValue does (pinned into the range; 0 kept for choices).
void VQStoreControlValue(VQControl* control, SInt16 value);

// True when candidate is control itself or lies anywhere inside it.
bool VQIsWithin(const VQControl* candidate, const VQControl* control);

// Text conversions between CFStrings and the toolkit's UTF-8 texts.
bool VQCopyUtf8(CFStringRef text, std::string* out);
CFStringRef VQCreateCFString(const std::string& utf8);
