// The Security pane's fields and user-type radio group as the dialog's command line names
// them: each edit field by the last part of its settings key, and the two user types; with what
// each field takes, for messages about text it did not take.
#pragma once

#include <optional>
#include <string>

#include "platform/cf/cf-base.h"
#include "security-pane/security-fields.h"

namespace vq::host {

// The Security pane's control signature ('vqsc').
inline constexpr OSType kSecurityFieldSignature = 0x76717363;
// The user-type radio group's control id; item 1 is the public user, item 2 the private user.
inline constexpr SInt32 kUserTypeRadioID = 407;

// What a field is and takes, as the pane's edit table has it (from the table of the Security
// fields, security-pane/security-fields.table).
using SecurityField = vq::security::SecurityField;

// The field named secureKey, userName, userKey, sectionName or sectionKey.
const SecurityField* FindSecurityField(const std::string& name);
// The control id of the field named secureKey, userName, userKey, sectionName or sectionKey.
std::optional<SInt32> SecurityFieldID(const std::string& name);
// The name of the field with that id, or empty.
std::string SecurityFieldName(SInt32 id);
// The radio item of public or private.
std::optional<SInt16> UserTypeItem(const std::string& type);
// The user type a radio item stands for ("public", "private"), or empty.
std::string UserTypeName(SInt16 item);

}  // namespace vq::host
