// Types, four-character codes and statuses of the stand-in dialog toolkit: windows, controls,
// menus, events, nib references and standard alerts.
#pragma once

#include "platform/cf/cf-base.h"

typedef unsigned long ByteCount;
typedef unsigned long ItemCount;
typedef UInt32 OptionBits;

// A four-character code from its text, first character in the high byte ('cntl').
constexpr UInt32 VQFourCharCode(const char (&text)[5]) {
  return (static_cast<UInt32>(static_cast<unsigned char>(text[0])) << 24) |
         (static_cast<UInt32>(static_cast<unsigned char>(text[1])) << 16) |
         (static_cast<UInt32>(static_cast<unsigned char>(text[2])) << 8) |
         static_cast<UInt32>(static_cast<unsigned char>(text[3]));
}

// A rectangle in window coordinates (pixels, y grows downwards).
struct Rect {
  SInt16 top;
  SInt16 left;
  SInt16 bottom;
  SInt16 right;
};

// A control's identity in its window: the owner's four-character signature and a number.
struct ControlID {
  OSType signature;
  SInt32 id;
};

typedef struct VQWindow* WindowRef;
typedef struct VQControl* ControlRef;
typedef struct VQMenu* MenuRef;
typedef MenuRef MenuHandle;
typedef struct VQEvent* EventRef;
typedef struct VQEventTarget* EventTargetRef;
typedef struct VQEventHandler* EventHandlerRef;
typedef struct VQEventHandlerCall* EventHandlerCallRef;
typedef struct VQNib* IBNibRef;
typedef struct VQAlert* DialogRef;

typedef SInt16 ControlPartCode;
typedef UInt16 MenuItemIndex;
typedef UInt32 MenuItemAttributes;
typedef UInt32 MenuCommand;
typedef UInt32 EventParamName;
typedef UInt32 EventParamType;
typedef SInt16 AlertType;
typedef SInt16 DialogItemIndex;

// An event handler: 0 consumes the event, eventNotHandledErr passes it on.
typedef OSStatus (*EventHandlerProcPtr)(EventHandlerCallRef handlerCall, EventRef event,
                                        void* userData);
typedef EventHandlerProcPtr EventHandlerUPP;

// One event type a handler is installed for.
struct EventTypeSpec {
  UInt32 eventClass;
  UInt32 eventKind;
};

// An alert's modal filter; the toolkit never blocks, so a filter is never called.
typedef Boolean (*ModalFilterProcPtr)(DialogRef dialog, EventRef event, DialogItemIndex* item);
typedef ModalFilterProcPtr ModalFilterUPP;

// Event classes, kinds, parameter names and parameter types.
enum : UInt32 {
  kEventClassControl = VQFourCharCode("cntl"),
  kEventControlHit = 1,
  kEventParamDirectObject = VQFourCharCode("----"),
  typeControlRef = VQFourCharCode("ctrl"),
  typeWildCard = VQFourCharCode("****"),
};

// Control data tags.
enum : ResType {
  // The control's text as a CFStringRef: a label's text, a check box's or button's title.
  kControlStaticTextCFStringTag = VQFourCharCode("cfst"),
};

enum : ControlPartCode { kControlEntireControl = 0 };

// Standard alert types and buttons.
enum : AlertType {
  kAlertStopAlert = 0,
  kAlertNoteAlert = 1,
  kAlertCautionAlert = 2,
  kAlertPlainAlert = 3
};
enum : DialogItemIndex {
  kAlertStdAlertOKButton = 1,
  kAlertStdAlertCancelButton = 2,
  kAlertStdAlertOtherButton = 3,
  kAlertStdAlertHelpButton = 4
};
enum : UInt32 { kStdCFStringAlertVersionOne = 1 };

// The parameters of a standard alert. A button text of kAlertDefaultOKText (and its kin, all
// the value -1) asks for the toolkit's standard caption; NULL leaves the button out.
struct AlertStdCFStringAlertParamRec {
  UInt32 version;
  Boolean movable;
  Boolean helpButton;
  CFStringRef defaultText;
  CFStringRef cancelText;
  CFStringRef otherText;
  SInt16 defaultButton;
  SInt16 cancelButton;
  UInt16 position;
  OptionBits flags;
};
typedef AlertStdCFStringAlertParamRec* AlertStdCFStringAlertParamPtr;

#define kAlertDefaultOKText (reinterpret_cast<CFStringRef>(static_cast<intptr_t>(-1)))
#define kAlertDefaultCancelText (reinterpret_cast<CFStringRef>(static_cast<intptr_t>(-1)))
#define kAlertDefaultOtherText (reinterpret_cast<CFStringRef>(static_cast<intptr_t>(-1)))

// Gestalt selectors.
enum : OSType { gestaltSystemVersion = VQFourCharCode("sysv") };

// Statuses of the toolkit (0 is success).
enum : OSStatus {
  paramErr = -50,                       // a missing or malformed argument
  memFullErr = -108,                    // out of memory
  eventParameterNotFoundErr = -9870,    // the event has no such parameter (or not of that type)
  eventNotHandledErr = -9874,           // a handler leaves the event to the next handler
  gestaltUndefSelectorErr = -5551,      // Gestalt does not know the selector
  menuItemNotFoundErr = -5620,          // no menu item with that number
  nibFileNotFoundErr = -10960,          // the window-description file does not exist
  nibWindowNotFoundErr = -10962,        // the description holds no window of that name
  nibMalformedErr = -10963,             // the description is not valid (XML or structure)
  nibUnknownControlKindErr = -10964,    // a control of a kind the toolkit does not know
  errDataNotSupported = -30582,         // the control has no data item with that tag
  errDataSizeMismatch = -30583,         // the buffer size does not match the data item
  errUnknownControl = -30584,           // no control with that ID, or not a live control
  errNoSuperControl = -30586,           // the root control has no enclosing control
  errControlIsNotEmbedder = -30590,     // the container cannot hold other controls
  errControlHiddenOrDisabled = -30592,  // a user cannot reach a hidden or disabled control/item
  errCantEmbedIntoSelf = -30594,        // a control cannot go into itself or its own children
  errCantEmbedRoot = -30595             // a window's root control cannot be moved
};
