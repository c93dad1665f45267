// The Security pane's own record behind the framework context, and the two static tables that
// describe its nineteen controls and its five edit fields, with their accessors.
#pragma once

#include <cstddef>

#include "pane-framework/context.h"
#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "security-pane/security-fields.h"

// Controls and state of one Security pane. Created zero-filled; controls are borrowed from the
// dialog window.
struct _MyCustomContextBlock {
  ControlRef printModePopup;    // 400, PrintModeT4410
  ControlRef holdLocPopup;      // 418, HoldLocT4410
  ControlRef securePrintCheck;  // 401, VQSecurePrintT4410
  ControlRef securePrintGroup;  // 402, encloses the job key's label and field
  ControlRef jobKeyLabel;       // 403
  ControlRef jobKeyField;       // 404, password field
  ControlRef authCheck;         // 405, VQAuthenticationT4410
  ControlRef authGroup;         // 406
  ControlRef userTypeRadio;     // 407: 1 public user, 2 private user
  ControlRef userNameLabel;     // 408
  ControlRef userNameField;     // 409
  ControlRef userKeyLabel;      // 410
  ControlRef userKeyField;      // 411, password field
  ControlRef sectionCheck;      // 412, VQSectionManagementT4410
  ControlRef sectionGroup;      // 413
  ControlRef sectionNameLabel;  // 414
  ControlRef sectionNameField;  // 415
  ControlRef sectionKeyLabel;   // 416
  ControlRef sectionKeyField;   // 417, password field
  ControlRef lastInputControl;  // the edit field of the latest inline-input event
  SInt32 keySelector1;          // envelope key selectors: 29 and 0 once defaults are set
  SInt32 keySelector2;
  ControlRef focusControl;  // the edit field with the keyboard focus, or none
  SInt32 focusID;           // its control id, or 0
  SInt32 pendingFixLen;     // inline input: committed length in UTF-16 bytes
  SInt32 pendingTextLen;    // inline input: byte length of that event's text
  SInt32 pendingScript;     // inline input: that event's script
  SInt32 inputEventCount;   // inline input: committing events since the last reset
};

// Control kinds of the control table.
enum : SInt32 {
  kSecurityCtrlGroup = 1,
  kSecurityCtrlLabel = 2,
  kSecurityCtrlPopup = 3,
  kSecurityCtrlCheckBox = 4,
  kSecurityCtrlRadio = 5,
  kSecurityCtrlEditText = 6
};

// Edit types: which key predicate a field uses.
enum : SInt32 {
  EditTypeWideChar = 0,
  EditTypeAscii = 1,
  EditTypeAlphaNumeric = 2,
  EditTypeNumeric = 3
};

// Items of the user-type radio group.
enum : SInt16 { kUserTypePublic = 1, kUserTypePrivate = 2 };

// Control ids (signature kPaneSignature, 'vqsc'); the edit fields' from the table of the Security
// fields (security-pane/security-fields.table).
enum : SInt32 {
  kPrintModeID = 400,
  kSecurePrintID = 401,
  kSecurePrintGroupID = 402,
  kJobKeyLabelID = 403,
  kJobKeyID = vq::security::FieldId("secureKey"),
  kAuthenticationID = 405,
  kAuthGroupID = 406,
  kUserTypeID = 407,
  kUserNameLabelID = 408,
  kUserNameID = vq::security::FieldId("userName"),
  kUserKeyLabelID = 410,
  kUserKeyID = vq::security::FieldId("userKey"),
  kSectionID = 412,
  kSectionGroupID = 413,
  kSectionNameLabelID = 414,
  kSectionNameID = vq::security::FieldId("sectionName"),
  kSectionKeyLabelID = 416,
  kSectionKeyID = vq::security::FieldId("sectionKey"),
  kHoldLocationID = 418
};

// One row of the control table; a row whose id is below 1 ends it.
struct MySecurityCtrlRow {
  SInt32 id;
  ControlRef _MyCustomContextBlock::*slot;  // the record field that receives the control
  SInt32 ctrlType;
  const char* ticketKey;  // PPD keyword or settings key; nullptr for none
  SInt32 ppdKeyIndex;     // row of the Security key table, or -1
};

// One row of the edit-field table; a row whose id is -1 ends it.
struct MySecurityEditRow {
  SInt32 editID;
  SInt32 editType;
  SInt32 maxLength;  // bytes of the text in the field's 8-bit encoding
  UInt8 isPassword;
  UInt8 isRequired;
};

extern const MySecurityCtrlRow myCtrlTable[20];
extern const MySecurityEditRow myEditInfTable[6];

// Control-table accessors (rows from 0, not bounds-checked).
SInt32 GetCtrlTableSize();
SInt32 GetCtrlTableIndex(SInt32 id);
SInt32 GetCtrlIDFromTable(SInt32 row);
SInt32 GetCtrlTypeFromTable(SInt32 row);
SInt32 GetPPDKeyIndexFromTable(SInt32 row);
const char* GetTicketKeyFromTable(SInt32 row);
ControlRef _MyCustomContextBlock::*GetCtrlOffsetFromTable(SInt32 row);

// Edit-table accessors: by row, or by control id (false or 0 for an id without a row).
SInt32 GetEditInfoTableSize();
SInt32 GetEditTextIDFromTable(SInt32 row);
Boolean IsEditTextPassword(SInt32 id);
Boolean IsEditTextRequired(SInt32 id);
SInt32 GetEditTextType(SInt32 id);
SInt32 GetEditTextMaxLength(SInt32 id);

// The control stored for the control-table row with that id (none for an id without a row).
// Always 0.
OSStatus GetControlByIDFromContext(_MyCustomContextBlock* custom, SInt32 id, ControlRef* control);
