// The Security pane's controls: its record, moving the controls from the window description
// into the dialog, the enabling rules of print mode, secure print, authentication and account
// track, the refresh after every change, and taking the controls away at the end.
#include <cstdlib>

#include "credentials/cf-envelope.h"
#include "pane-framework/constraints.h"
#include "pane-framework/control-reference.h"
#include "pane-framework/framework.h"
#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/disable-cause.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/user-readback.h"
#include "platform/toolkit/window.h"
#include "security-pane/edit-events.h"
#include "security-pane/security-hooks.h"
#include "security-pane/security-record.h"

namespace {

const EventTypeSpec mainSpec[1] = {{kEventClassControl, kEventControlHit}};

// Print-mode items: the third is Hold, which secure print forces; with the fourth the job is
// also held, so both offer a hold location.
constexpr SInt16 kPrintModeHold = 3;
constexpr SInt16 kPrintModeHoldAndPrint = 4;

void Enable(ControlRef control) {
  if (control) EnableControl(control);
}

void Disable(ControlRef control) {
  if (control) DisableControl(control);
}

// The control value of the row's default choice (the first item when the row has none).
SInt16 DefaultValueOf(const _MyContextBlock* context, ControlRef control) {
  for (SInt32 i = 0; i < context->ctrlCount; ++i) {
    const _PDECTRLTBL& row = context->ctrlTable[i];
    if (row.control == control && row.defCtrlValue > 0) return row.defCtrlValue;
  }
  return 1;
}

// The control-table row that records the PPD-bound control's choice, or null.
_PDECTRLTBL* RowOf(_MyContextBlock* context, ControlRef control) {
  for (SInt32 i = 0; control && i < context->ctrlCount; ++i) {
    if (context->ctrlTable[i].control == control) return &context->ctrlTable[i];
  }
  return nullptr;
}

// Ticking secure print sets the print mode to Hold (MyEnableControls), so a constraint that
// forbids secure print only beside another print mode must not grey the box out: the user
// would have to find Hold first. The box is judged again as it will stand, with the print mode
// at Hold; whatever else forbids it (a printer without its hard disk) still does. The
// constraints keep their purpose: secure print on leaves the print mode no other choice.
void AllowSecurePrintFromAnyMode(_MyContextBlock* context) {
  _MyCustomContextBlock& c = *context->custom;
  if (!c.securePrintCheck || MyIsChecked(c.securePrintCheck) ||
      IsControlEnabled(c.securePrintCheck) || context->constraints == nullptr) {
    return;
  }
  _PDECTRLTBL* box = RowOf(context, c.securePrintCheck);
  _PDECTRLTBL* mode = RowOf(context, c.printModePopup);
  if (!box || !mode || mode->optionCount < kPrintModeHold) return;
  const UInt16 current = mode->curOptionIndex;
  mode->curOptionIndex = mode->optionIndex[kPrintModeHold - 1];
  Enable(box->control);
  Enable(box->labelControl);
  _MyApplyFixedConstraints(box);
  for (SInt32 s = 0; s < context->otherCtrlCount; ++s) {
    Common_SetControlConstraint(context, context->constraints, box, &context->otherCtrlTable[s]);
  }
  for (SInt32 s = 0; s < context->ctrlCount; ++s) {
    Common_SetControlConstraint(context, context->constraints, box, &context->ctrlTable[s]);
  }
  mode->curOptionIndex = current;
}

// Moves the control and every control it encloses: bounds are window coordinates, so the
// contents of a group must move with it to stay inside it.
void MoveWithContents(ControlRef control, SInt16 dv, SInt16 dh) {
  Common_AdjustControlBounds(control, dv, dh);
  for (ControlRef child : vq::toolkit::EmbeddedControls(control)) MoveWithContents(child, dv, dh);
}

}  // namespace

bool MyIsChecked(ControlRef checkBox) {
  return checkBox && static_cast<SInt16>(GetControlValue(checkBox)) != 0;
}

bool MyIsPrivateUser(const _MyCustomContextBlock& custom) {
  return MyIsChecked(custom.authCheck) && custom.userTypeRadio &&
         GetControlValue(custom.userTypeRadio) == kUserTypePrivate;
}

void MyRecordChoice(_MyContextBlock* context, ControlRef control) {
  if (!context || !control) return;
  const auto mainIndex = vq::pane::ControlMainIndex(control);
  if (mainIndex == 0) return;
  for (SInt32 i = 0; i < context->ctrlCount; ++i) {
    _PDECTRLTBL& row = context->ctrlTable[i];
    if (row.mainIndex != mainIndex || row.control != control) continue;
    const SInt32 position = VQListPositionOfValue(&row, GetControlValue(control));
    if (position >= 0 && position < row.optionCount) row.curOptionIndex = row.optionIndex[position];
    return;
  }
}

_MyCustomContextBlock* MyCreateCustomContext() {
  auto* custom = static_cast<_MyCustomContextBlock*>(std::calloc(1, sizeof(_MyCustomContextBlock)));
  // The key material may be replaced by a file in this plug-in's Resources folder.
  if (custom) {
    vq::ScopedCF<CFStringRef> identifier(CFStringCreateWithCString(
        kCFAllocatorDefault, kPaneBundleIdentifier, kCFStringEncodingUTF8));
    VQKeyMaterialConfigureForBundle(CFBundleGetBundleWithIdentifier(identifier.get()));
  }
  return custom;
}

void MyReleaseCustomContext(_MyCustomContextBlock* custom) {
  std::free(custom);
}

OSStatus MyInstallCommonEventHandler(ControlRef control, _MyContextBlock* context) {
  if (!control) return noErr;
  return InstallEventHandler(GetControlEventTarget(control),
                             NewEventHandlerUPP(MyCommonEventHandler), 1, mainSpec, context,
                             nullptr);
}

OSStatus MyCommonEventHandler(EventHandlerCallRef /*call*/, EventRef event, void* data) {
  auto* context = static_cast<_MyContextBlock*>(data);
  if (context) {
    ControlRef control = nullptr;
    if (GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control,
                          nullptr, &control) == noErr &&
        control) {
      // Secure print ticked: the print mode goes to Hold first, so that the refresh sees the
      // pair the constraints allow.
      _MyCustomContextBlock* custom = context->custom;
      if (custom && control == custom->securePrintCheck && MyIsChecked(control) &&
          custom->printModePopup) {
        SetControlValue(custom->printModePopup, kPrintModeHold);
        MyRecordChoice(context, custom->printModePopup);
      }
      MyRecordChoice(context, control);
    }
    MyUpdateControls(context, VQUpdateUserChange);
  }
  return kVQEventNotHandledErr;
}

OSStatus MyEmbedControls(_MyContextBlock* context, ControlRef userPane, WindowRef nibWindow,
                         const _KEYTABLE_PPD* keyTable, PPDContextViel /*ppd*/) {
  if (!context || !context->custom || !keyTable) return kVQNoContextErr;
  _MyCustomContextBlock* custom = context->custom;
  Rect pane{};
  GetControlBounds(userPane, &pane);
  ControlRef nibRoot = nullptr;
  GetRootControl(nibWindow, &nibRoot);
  OSStatus status = noErr;

  for (SInt32 row = 0; row < GetCtrlTableSize(); ++row) {
    const ControlID id{kPaneSignature, GetCtrlIDFromTable(row)};
    ControlRef control = nullptr;
    status = GetControlByID(nibWindow, &id, &control);
    // A control that went into the dialog with its group is looked up there.
    if (status != noErr) status = GetControlByID(context->window, &id, &control);
    if (status != noErr) continue;
    custom->*GetCtrlOffsetFromTable(row) = control;

    ControlRef super = nullptr;
    status = GetSuperControl(control, &super);
    if (status == noErr && super == nibRoot) {
      MoveWithContents(control, pane.top, 10);
      status = Common_EmbedAndShowControl(control, userPane);
      if (status != noErr) continue;
    }

    const SInt32 type = GetCtrlTypeFromTable(row);
    if (type == kSecurityCtrlEditText) {
      const Boolean singleLine = true;
      SetControlData(control, kControlEntireControl, kControlEditTextSingleLineTag,
                     sizeof singleLine, &singleLine);
      if (GetEditTextType(id.id) != EditTypeWideChar) {
        const ControlKeyScriptBehavior roman = kControlKeyScriptBehaviorRequiresRoman;
        SetControlData(control, kControlEntireControl, kControlEditTextKeyScriptBehaviorTag,
                       sizeof roman, &roman);
      }
    }
    const SInt32 keyRow = GetPPDKeyIndexFromTable(row);
    if (keyRow >= 0 && keyRow < context->ctrlCount) {
      _PDECTRLTBL& ctrlRow = context->ctrlTable[keyRow];
      ctrlRow.control = control;
      ctrlRow.labelControl = control;
      vq::pane::SetControlMainIndex(control, ctrlRow.mainIndex);
      if (keyTable[keyRow].ctrlKind == kVQCtrlKindPopup) Common_FillPopupMenu(&ctrlRow);
    }
  }

  for (SInt32 row = 0; row < GetCtrlTableSize(); ++row) {
    ControlRef control = custom->*GetCtrlOffsetFromTable(row);
    if (!control) continue;
    switch (GetCtrlTypeFromTable(row)) {
      case kSecurityCtrlGroup:
      case kSecurityCtrlPopup:
      case kSecurityCtrlCheckBox:
      case kSecurityCtrlRadio:
        MyInstallCommonEventHandler(control, context);
        break;
      case kSecurityCtrlEditText:
        MyInstallEditCtrlEventHandler(control, custom);
        break;
      default:
        break;
    }
  }
  return status;
}

void MyEnableControls(_MyContextBlock* context) {
  if (!context || !context->custom) return;
  _MyCustomContextBlock& c = *context->custom;
  // Secure print holds the job: the print mode stays at Hold while it is on.
  if (MyIsChecked(c.securePrintCheck)) {
    Enable(c.securePrintGroup);
    Enable(c.jobKeyField);
    Enable(c.jobKeyLabel);
    if (c.printModePopup) {
      SetControlValue(c.printModePopup, kPrintModeHold);
      MyRecordChoice(context, c.printModePopup);
      DisableControl(c.printModePopup);
    }
  } else {
    Enable(c.printModePopup);
    Disable(c.securePrintGroup);
  }
  // A hold location only means something for a held job.
  const SInt16 mode = c.printModePopup ? GetControlValue(c.printModePopup) : 0;
  if (mode == kPrintModeHold || mode == kPrintModeHoldAndPrint) {
    Enable(c.holdLocPopup);
    // A held job always goes to a hold location: the pop-up shows the one the job will use
    // (its default) rather than none.
    if (c.holdLocPopup && GetControlValue(c.holdLocPopup) == 0) {
      SetControlValue(c.holdLocPopup, DefaultValueOf(context, c.holdLocPopup));
      MyRecordChoice(context, c.holdLocPopup);
    }
  } else if (c.holdLocPopup) {
    SetControlValue(c.holdLocPopup, 0);
    DisableControl(c.holdLocPopup);
    // The print mode is what rules every hold location out: noted, so the dialog can say so.
    if (const _PDECTRLTBL* modeRow = RowOf(context, c.printModePopup)) {
      const VQDisableCause cause{modeRow->mainIndex, static_cast<SInt16>(modeRow->curOptionIndex),
                                 false};
      VQNoteControlDisableCause(c.holdLocPopup, &cause);
    }
  }
  // A private user gives a name and password; a public user neither.
  const bool privateUser = MyIsPrivateUser(c);
  if (MyIsChecked(c.authCheck)) {
    Enable(c.userTypeRadio);
  } else {
    Disable(c.userTypeRadio);
  }
  for (ControlRef control : {c.userNameLabel, c.userNameField, c.userKeyLabel, c.userKeyField}) {
    if (privateUser) {
      Enable(control);
    } else {
      Disable(control);
    }
  }
  for (ControlRef control :
       {c.sectionNameField, c.sectionNameLabel, c.sectionKeyField, c.sectionKeyLabel}) {
    if (MyIsChecked(c.sectionCheck)) {
      Enable(control);
    } else {
      Disable(control);
    }
  }
}

OSStatus MyUpdateControls(_MyContextBlock* context, VQUpdateFlag flag) {
  const OSStatus status = Common_UpdateControls(context, flag);
  if (context && context->custom) AllowSecurePrintFromAnyMode(context);
  MyEnableControls(context);
  return status;
}

OSStatus MyOpen(_MyContextBlock* context) {
  return MyUpdateControls(context, VQUpdateRefresh);
}

OSStatus MyClose(_MyContextBlock* /*context*/) {
  return noErr;
}

OSStatus MyTerminate(_MyContextBlock* context, OSStatus /*status*/) {
  if (context && context->custom && context->userPane) {
    for (SInt32 row = 0; row < GetCtrlTableSize(); ++row) {
      ControlRef control = context->custom->*GetCtrlOffsetFromTable(row);
      ControlRef super = nullptr;
      if (control && GetSuperControl(control, &super) == noErr && super == context->userPane) {
        SetControlVisibility(control, false, true);
      }
    }
  }
  Common_TerminateMyContext(context);
  return noErr;
}
