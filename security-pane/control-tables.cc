// The Security pane's control table and edit-field table, and the functions that read them.
#include "security-pane/security-record.h"

#include "security-pane/security-fields.h"

using Record = _MyCustomContextBlock;

// Nineteen controls and an end row. The readers stop at the first id below 1, so a new control
// needs an id of at least 1 and a place before the end row, and the array size must grow with it.
// The slot is a pointer to member, which lets one constant table serve whichever record it is
// applied to. Groups and labels have no ticket key; only the two popups and the three check boxes
// have a PPD key index, 0 to 4.
const MySecurityCtrlRow myCtrlTable[20] = {
    {kPrintModeID, &Record::printModePopup, kSecurityCtrlPopup, "PrintModeT4410", 0},
    {kHoldLocationID, &Record::holdLocPopup, kSecurityCtrlPopup, "HoldLocT4410", 1},
    {kSecurePrintID, &Record::securePrintCheck, kSecurityCtrlCheckBox, "VQSecurePrintT4410", 2},
    {kSecurePrintGroupID, &Record::securePrintGroup, kSecurityCtrlGroup, nullptr, -1},
    {kJobKeyLabelID, &Record::jobKeyLabel, kSecurityCtrlLabel, nullptr, -1},
    {kJobKeyID, &Record::jobKeyField, kSecurityCtrlEditText, vq::security::kOptionSecureKey, -1},
    {kAuthenticationID, &Record::authCheck, kSecurityCtrlCheckBox, "VQAuthenticationT4410", 3},
    {kAuthGroupID, &Record::authGroup, kSecurityCtrlGroup, nullptr, -1},
    {kUserTypeID, &Record::userTypeRadio, kSecurityCtrlRadio, vq::security::kOptionUserType, -1},
    {kUserNameLabelID, &Record::userNameLabel, kSecurityCtrlLabel, nullptr, -1},
    {kUserNameID, &Record::userNameField, kSecurityCtrlEditText, vq::security::kOptionUserName, -1},
    {kUserKeyLabelID, &Record::userKeyLabel, kSecurityCtrlLabel, nullptr, -1},
    {kUserKeyID, &Record::userKeyField, kSecurityCtrlEditText, vq::security::kOptionUserKey, -1},
    {kSectionID, &Record::sectionCheck, kSecurityCtrlCheckBox, "VQSectionManagementT4410", 4},
    {kSectionGroupID, &Record::sectionGroup, kSecurityCtrlGroup, nullptr, -1},
    {kSectionNameLabelID, &Record::sectionNameLabel, kSecurityCtrlLabel, nullptr, -1},
    {kSectionNameID, &Record::sectionNameField, kSecurityCtrlEditText,
     vq::security::kOptionSectionName, -1},
    {kSectionKeyLabelID, &Record::sectionKeyLabel, kSecurityCtrlLabel, nullptr, -1},
    {kSectionKeyID, &Record::sectionKeyField, kSecurityCtrlEditText,
     vq::security::kOptionSectionKey, -1},
    {-1, nullptr, 0, nullptr, -1}};

namespace {

// A field's row: its limit and whether it is a password from the table of the Security fields.
constexpr MySecurityEditRow EditRowOf(const char* name, SInt32 type, UInt8 required) {
  // Found by name, so the limit and the password flag are kept in one place and a reordering of
  // the Security fields does no harm here.
  const vq::security::SecurityField& field =
      vq::security::kSecurityFields[vq::security::FieldIndex(name)];
  return {field.id, type, field.maxBytes, static_cast<UInt8>(field.password ? 1 : 0), required};
}

}  // namespace

// Five fields and an end row marked by -1, on which both EditRow and GetEditInfoTableSize rely to
// stop.
const MySecurityEditRow myEditInfTable[6] = {EditRowOf("secureKey", EditTypeAscii, 1),
                                             EditRowOf("userName", EditTypeWideChar, 1),
                                             EditRowOf("userKey", EditTypeAlphaNumeric, 0),
                                             EditRowOf("sectionName", EditTypeAlphaNumeric, 0),
                                             EditRowOf("sectionKey", EditTypeAlphaNumeric, 0),
                                             {-1, 0, 0, 0, 0}};

namespace {

// The end row is never compared, so an id of -1 gives null like an unknown one. The readers below
// turn null into 0 or false.
const MySecurityEditRow* EditRow(SInt32 id) {
  for (const MySecurityEditRow* row = myEditInfTable; row->editID != -1; ++row) {
    if (row->editID == id) return row;
  }
  return nullptr;
}

}  // namespace

SInt32 GetCtrlTableSize() {
  // Gives 19 for the table above: the end row is not counted, and valid rows run from 0 to 18.
  SInt32 size = 0;
  while (myCtrlTable[size].id >= 1) ++size;
  return size;
}

// An id that is not in the table gives -1, which must be tested before it is used as a row: the
// row readers below index the table without a range check.
SInt32 GetCtrlTableIndex(SInt32 id) {
  for (SInt32 row = 0; myCtrlTable[row].id >= 1; ++row) {
    if (myCtrlTable[row].id == id) return row;
  }
  return -1;
}

SInt32 GetCtrlIDFromTable(SInt32 row) {
  // The end row may be read too and gives -1, so a caller can also walk the table until the id
  // falls below 1.
  return myCtrlTable[row].id;
}

SInt32 GetCtrlTypeFromTable(SInt32 row) {
  return myCtrlTable[row].ctrlType;
}

SInt32 GetPPDKeyIndexFromTable(SInt32 row) {
  return myCtrlTable[row].ppdKeyIndex;
}

const char* GetTicketKeyFromTable(SInt32 row) {
  return myCtrlTable[row].ticketKey;
}

// Yields a member pointer, not a control: it has to be applied to a record with ->*, as
// GetControlByIDFromContext does. The end row's pointer is null and must not be applied.
ControlRef _MyCustomContextBlock::*GetCtrlOffsetFromTable(SInt32 row) {
  return myCtrlTable[row].slot;
}

SInt32 GetEditInfoTableSize() {
  SInt32 size = 0;
  while (myEditInfTable[size].editID != -1) ++size;
  return size;
}

SInt32 GetEditTextIDFromTable(SInt32 row) {
  return myEditInfTable[row].editID;
}

Boolean IsEditTextPassword(SInt32 id) {
  const MySecurityEditRow* row = EditRow(id);
  return row && row->isPassword;
}

Boolean IsEditTextRequired(SInt32 id) {
  const MySecurityEditRow* row = EditRow(id);
  return row && row->isRequired;
}

SInt32 GetEditTextType(SInt32 id) {
  const MySecurityEditRow* row = EditRow(id);
  return row ? row->editType : 0;
}

// An unlisted field gets a limit of 0, which leaves no room for text when typing or pasting is
// measured against it.
SInt32 GetEditTextMaxLength(SInt32 id) {
  const MySecurityEditRow* row = EditRow(id);
  return row ? row->maxLength : 0;
}

OSStatus GetControlByIDFromContext(_MyCustomContextBlock* custom, SInt32 id, ControlRef* control) {
  if (!control) return 0;
  // The result is 0 even when nothing is found, so callers must test the control itself. A null
  // record or an unknown id gives a null control; the row is tested before it indexes the table.
  const SInt32 row = GetCtrlTableIndex(id);
  *control = custom && row >= 0 ? custom->*myCtrlTable[row].slot : nullptr;
  return 0;
}
