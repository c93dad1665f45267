// The print dialog's window on the user's side.
#include "platform/toolkit/user-dialog.h"

#include "platform/toolkit/toolkit-internal.h"

namespace vq::toolkit {

namespace {

// The fields run top, left, bottom, right: the button is 20 high and 100 wide, starts 14 below the
// pane area (which ends at 650) and shares its right edge, 580.
constexpr Rect kPrintButtonBounds{664, 480, 684, 580};

// A new user pane with that ID at the dialog's pane place, inside the window's root.
VQControl* NewUserPane(VQWindow* window, SInt32 id, bool visible) {
  auto pane = VQNewControl(VQControlKind::kUserPane);
  pane->id = ControlID{kDialogSignature, id};
  pane->bounds = kDialogUserPaneBounds;
  pane->visible = visible;
  // The window's root takes ownership here, so the returned pointer is only borrowed and lasts no
  // longer than the control does.
  return VQAdoptControl(window->root.get(), std::move(pane));
}

}  // namespace

OSStatus CreateDialogWindow(WindowRef* outWindow, ControlRef* outUserPane) {
  if (!outWindow) return paramErr;
  *outWindow = nullptr;
  if (outUserPane) *outUserPane = nullptr;
  std::unique_ptr<VQWindow> window = VQNewWindow("Print", kDialogWindowBounds);
  VQControl* pane = NewUserPane(window.get(), kFirstUserPaneID, true);
  auto button = VQNewControl(VQControlKind::kPushButton);
  button->id = ControlID{kDialogSignature, kPrintButtonID};
  button->title = "Print";
  button->bounds = kPrintButtonBounds;
  // PressPrint clicks whatever this pointer names; without it that call returns errUnknownControl.
  window->defaultButton = VQAdoptControl(window->root.get(), std::move(button));
  if (outUserPane) *outUserPane = pane;
  *outWindow = window.release();
  return noErr;
}

OSStatus AddDialogUserPane(WindowRef window, SInt32 id, ControlRef* outUserPane) {
  if (!outUserPane) return paramErr;
  *outUserPane = nullptr;
  // The output is cleared before this check, so a disposed window leaves the caller with null, not
  // a stale pointer.
  if (!VQIsLive(window)) return paramErr;
  *outUserPane = NewUserPane(window, id, false);
  return noErr;
}

}  // namespace vq::toolkit
