// Types, four-character codes and statuses of the stand-in dialog toolkit: windows, controls,
// menus, edit-text data, events (controls, keyboard, commands, text input), nib references,
// standard alerts, the clipboard and the script system.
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
  kEventControlSetFocusPart = 7,  // a control gains or loses the keyboard focus
  kEventControlDeactivate = 10,   // the control's window is no longer the active one
  kEventClassKeyboard = VQFourCharCode("keyb"),
  kEventRawKeyDown = 1,
  kEventRawKeyRepeat = 2,
  kEventClassCommand = VQFourCharCode("cmds"),
  kEventCommandProcess = 1,
  kEventClassTextInput = VQFourCharCode("text"),
  kEventTextInputUpdateActiveInputArea = 1,  // an input method shows or commits text
  kEventTextInputUnicodeForKeyEvent = 2,     // the text one key stands for
  kEventTextInputShowHideBottomWindow = 5,   // the input method's bottom-line window
  kEventTextInputGetSelectedText = 6,
  kEventTextInputUnicodeText = 7,

  kEventParamDirectObject = VQFourCharCode("----"),
  kEventParamControlPart = VQFourCharCode("cprt"),            // typeControlPartCode
  kEventParamKeyMacCharCodes = VQFourCharCode("kchr"),        // typeChar: the key's character byte
  kEventParamKeyCode = VQFourCharCode("kcod"),                // typeUInt32: the virtual key code
  kEventParamKeyModifiers = VQFourCharCode("kmod"),           // typeUInt32: modifier flags
  kEventParamTextInputSendText = VQFourCharCode("tstx"),      // typeUnicodeText or typeChar
  kEventParamTextInputSendFixLen = VQFourCharCode("tsfx"),    // typeLongInteger: UTF-16 bytes
  kEventParamTextInputSendSLRec = VQFourCharCode("tssl"),     // typeIntlWritingCode
  kEventParamTextInputSendShowHide = VQFourCharCode("tssh"),  // typeBoolean

  typeControlRef = VQFourCharCode("ctrl"),
  typeControlPartCode = VQFourCharCode("cprt"),
  typeChar = VQFourCharCode("TEXT"),
  typeUnicodeText = VQFourCharCode("utxt"),
  typeUInt32 = VQFourCharCode("magn"),
  typeLongInteger = VQFourCharCode("long"),
  typeBoolean = VQFourCharCode("bool"),
  typeHICommand = VQFourCharCode("hcmd"),
  typeIntlWritingCode = VQFourCharCode("intl"),
  typeWildCard = VQFourCharCode("****"),
};

// Control data tags.
enum : ResType {
  // The control's text as a CFStringRef: a label's text, a check box's or button's title, an
  // edit field's text.
  kControlStaticTextCFStringTag = VQFourCharCode("cfst"),
  // Edit-text items. A password field keeps one text, its real characters: every text item
  // addresses them, and only the window descriptions mask them.
  kControlEditTextTextTag = VQFourCharCode("text"),      // bytes in the system script's encoding
  kControlEditTextPasswordTag = VQFourCharCode("pass"),  // the same for a password field
  kControlEditTextCFStringTag = VQFourCharCode("cfst"),  // CFStringRef
  kControlEditTextPasswordCFStringTag = VQFourCharCode("pwcf"),   // CFStringRef
  kControlEditTextSelectionTag = VQFourCharCode("sele"),          // ControlEditTextSelectionRec
  kControlEditTextKeyFilterTag = VQFourCharCode("fltr"),          // ControlKeyFilterUPP
  kControlEditTextValidationProcTag = VQFourCharCode("vali"),     // ControlEditTextValidationUPP
  kControlEditTextSingleLineTag = VQFourCharCode("sglc"),         // Boolean
  kControlEditTextKeyScriptBehaviorTag = VQFourCharCode("kscr"),  // ControlKeyScriptBehavior
};

enum : ControlPartCode {
  kControlEntireControl = 0,
  kControlFocusNoPart = 0,     // the control has (or takes) no focus part
  kControlFocusNextPart = -1,  // the focus moves forwards (Tab)
  kControlFocusPrevPart = -2,  // the focus moves backwards (Shift-Tab)
  kControlEditTextPart = 5     // the text of an edit field
};

// An edit field's selection: UTF-16 positions in its text; start == end is a caret.
struct ControlEditTextSelectionRec {
  SInt16 selStart;
  SInt16 selEnd;
};

// A key filter: sees each key before an edit field acts on it and may block it.
typedef SInt16 ControlKeyFilterResult;
enum : ControlKeyFilterResult { kControlKeyFilterBlockKey = 0, kControlKeyFilterPassKey = 1 };
typedef UInt16 EventModifiers;
typedef ControlKeyFilterResult (*ControlKeyFilterProcPtr)(ControlRef control, SInt16* keyCode,
                                                          SInt16* charCode,
                                                          EventModifiers* modifiers);
typedef ControlKeyFilterProcPtr ControlKeyFilterUPP;

// Called after a user's action (typing, deleting, pasting, committing input) changed the text
// of the edit field; never after a program set it.
typedef void (*ControlEditTextValidationProcPtr)(ControlRef control);
typedef ControlEditTextValidationProcPtr ControlEditTextValidationUPP;

// Which keyboard scripts an edit field accepts input in.
typedef UInt32 ControlKeyScriptBehavior;
enum : ControlKeyScriptBehavior {
  kControlKeyScriptBehaviorAllowAnyScript = VQFourCharCode("any "),
  kControlKeyScriptBehaviorPrefersRoman = VQFourCharCode("prmn"),
  kControlKeyScriptBehaviorRequiresRoman = VQFourCharCode("rrmn")
};

// Modifier flags of keyboard events.
enum : UInt32 {
  cmdKey = 0x0100,
  shiftKey = 0x0200,
  alphaLock = 0x0400,
  optionKey = 0x0800,
  controlKey = 0x1000
};

// Character codes of the editing and navigation keys.
enum : UInt8 {
  kHomeCharCode = 1,
  kEnterCharCode = 3,
  kEndCharCode = 4,
  kHelpCharCode = 5,
  kBackspaceCharCode = 8,
  kTabCharCode = 9,
  kPageUpCharCode = 11,
  kPageDownCharCode = 12,
  kReturnCharCode = 13,
  kFunctionKeyCharCode = 16,
  kEscapeCharCode = 27,
  kLeftArrowCharCode = 28,
  kRightArrowCharCode = 29,
  kUpArrowCharCode = 30,
  kDownArrowCharCode = 31,
  kDeleteCharCode = 127
};

// A menu or key command as the process-command event carries it.
struct HICommand {
  UInt32 attributes;
  UInt32 commandID;
  struct {
    MenuRef menuRef;
    MenuItemIndex menuItemIndex;
  } menu;
};
enum : UInt32 {
  kHICommandPaste = VQFourCharCode("past"),
  kHICommandCopy = VQFourCharCode("copy"),
  kHICommandCut = VQFourCharCode("cut "),
  kHICommandSelectAll = VQFourCharCode("sall")
};

// Scripts and languages of the script system.
enum : ScriptCode { smRoman = 0, smJapanese = 1, smUnicodeScript = 126 };
enum : LangCode { langEnglish = 0, langJapanese = 11 };
typedef SInt16 RegionCode;
// A text's script and language, as input methods report them.
struct ScriptLanguageRecord {
  ScriptCode fScript;
  LangCode fLanguage;
};
// What the byte-type service answers for one byte of a text.
enum : SInt16 { smSingleByte = 0, smFirstByte = -1, smLastByte = 1, smMiddleByte = 2 };

// The clipboard.
typedef struct VQScrap* ScrapRef;
typedef FourCharCode ScrapFlavorType;
enum : ScrapFlavorType {
  kScrapFlavorTypeText = VQFourCharCode("TEXT"),    // bytes in the system script's encoding
  kScrapFlavorTypeUnicode = VQFourCharCode("utxt")  // UTF-16 in the machine's byte order
};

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
  errCouldntSetFocus = -30585,          // the control cannot take the keyboard focus
  errNoSuperControl = -30586,           // the root control has no enclosing control
  errControlIsNotEmbedder = -30590,     // the container cannot hold other controls
  errControlHiddenOrDisabled = -30592,  // a user cannot reach a hidden or disabled control/item
  errCantEmbedIntoSelf = -30594,        // a control cannot go into itself or its own children
  errCantEmbedRoot = -30595,            // a window's root control cannot be moved
  noScrapErr = -100,                    // there is no clipboard
  noTypeErr = -102,                     // the clipboard holds no data of that flavour
  errNoKeyboardFocus = -30600,          // no control has the keyboard focus (user's side)
  errTextNotInScript = -30601           // the text cannot be written in that script
};
